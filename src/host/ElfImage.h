#pragma once
// Whether a file is a shared library this program can map whole and relocate within itself: the
// loader maps a library's segments straight from the file, and a segment that reaches past the end
// of a file cut short (an interrupted copy) faults the process the moment it is touched; it then
// applies the library's relocations as they stand, and one that names a symbol the library does
// not have, or lies outside it, makes it read or write elsewhere in the process.

#include <string>

namespace vlt {

// Why the open file `fd` is no complete shared library of this machine's class and architecture,
// "" when it is one: an ELF shared object whose program headers and loadable segments all lie
// inside the file, and whose dynamic section, hash table and relocation tables do too, with every
// relocation naming a symbol of its symbol table (or none) and lying in a loadable segment.
std::u16string elfImageRefusal(int fd);

}  // namespace vlt
