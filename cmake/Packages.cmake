# Libraries from the host that the layers link. Each is optional here and
# required by the layer that uses it.
find_package(PkgConfig)
