// What a designer (an IDE) does with a component package: it loads the
// library, starts its units, reads the package information to learn its
// units, calls the registration routine of each unit that has one, looks up
// each registered class's palette bitmap, makes one instance of each class
// being designed, and unloads the package again.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "vcl/Object.h"

namespace kbdesigner {

struct Bitmap {
  std::string name;      // the resource name: the class name in capitals
  std::uint32_t bytes = 0;
  std::int32_t width = 0, height = 0;
  std::uint32_t headerSize = 0;
  std::uint16_t bitCount = 0;
  std::uint32_t colours = 0;  // entries of its colour table
};

struct Registration {
  std::string page;
  std::string className;
};

struct Package {
  std::string error;                       // why loading stopped; empty when it did not
  std::string description;                 // the DESCRIPTION resource
  std::vector<std::string> requires_;      // the packages it needs
  std::vector<std::string> units;          // the units it contains, in order
  std::vector<Registration> registrations; // every class handed to the palette, in order
  std::vector<std::string> pages;          // the palette's pages, in order of first use
  std::vector<Bitmap> bitmaps;             // the palette bitmaps of the registered classes
  std::vector<std::string> otherBitmaps;   // bitmap resources named after no registered class
  std::vector<std::pair<std::string, std::string>> version;  // the non-empty version strings
  std::vector<std::string> designed;       // "<class>: made" or "<class>: <error>" for each class
  std::vector<std::string> sessionTouched; // what a design-time instance did to the session
};

// Loads the package at path (a host path) into the running session and
// unloads it again, telling what it found.
Package Inspect(const std::string& path);

// The report a person reads.
std::string Report(const Package& package);

}  // namespace kbdesigner
