// A small, nearly full disk for tests of what a failed write leaves: a
// tmpfs of a few KiB mounted on a fresh temporary folder, unmounted and
// removed when the object goes. Mounting needs the right to; where it is
// not had, Mounted() is false and the test skips the case.
#pragma once
#include <sys/mount.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace kbtest {

class TinyDisk {
 public:
  explicit TinyDisk(unsigned kib = 64) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "kb-tinydisk-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) return;
    path_ = tmpl;
    const std::string opts = "size=" + std::to_string(kib) + "k,mode=0755";
    mounted_ = ::mount("tmpfs", path_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, opts.c_str()) == 0;
  }
  ~TinyDisk() {
    if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
    if (!path_.empty()) ::rmdir(path_.c_str());
  }
  TinyDisk(const TinyDisk&) = delete;
  TinyDisk& operator=(const TinyDisk&) = delete;

  bool Mounted() const { return mounted_; }
  // The disk's root folder, without a final /.
  const std::string& Path() const { return path_; }

 private:
  std::string path_;     // the mount point
  bool mounted_ = false; // whether the tmpfs is on it
};

}  // namespace kbtest
