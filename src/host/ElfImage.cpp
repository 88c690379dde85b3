#include "host/ElfImage.h"

#include <elf.h>
#include <link.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "common/RegularFile.h"

// The linker's name for the ELF header of the program this code is linked into: the class, byte
// order and machine a library must share to be loaded into it.
extern "C" const ElfW(Ehdr) __ehdr_start;

namespace vlt {
namespace {

using Address = ElfW(Addr);

constexpr const char16_t* kNotLibrary = u"not an ELF shared library";
constexpr const char16_t* kOtherMachine = u"built for another kind of machine";
constexpr const char16_t* kCutShort = u"the file is cut short";
constexpr const char16_t* kDamagedDynamic = u"its dynamic section is damaged";
constexpr const char16_t* kSymbolPastTable = u"a relocation names a symbol past the symbol table";
constexpr const char16_t* kRelocationOutside = u"a relocation lies outside the library's segments";

// Whether `count` items of `size` bytes from `offset` end inside a file of `fileSize` bytes.
bool inside(std::uint64_t offset, std::uint64_t count, std::uint64_t size, std::uint64_t fileSize) {
    return offset <= fileSize && (size == 0 || count <= (fileSize - offset) / size);
}

// The library file as the loader sees it once mapped, read by address: what lies at an address is
// what the loadable segment holding it maps from the file. The segments are known to lie inside
// the file.
class MappedImage {
  public:
    MappedImage(int fd, const ElfW(Ehdr) & header, const std::vector<ElfW(Phdr)>& segments)
        : fd_(fd), header_(header), segments_(segments) {}

    // How many bytes from `address` on the file gives to the segment holding it: 0 where the
    // address is in no segment, or in the zeros a segment has beyond its part of the file.
    std::uint64_t fileBytesAt(Address address) const {
        for (const ElfW(Phdr) & segment : segments_) {
            if (segment.p_type == PT_LOAD && address >= segment.p_vaddr &&
                address - segment.p_vaddr < segment.p_filesz) {
                return segment.p_filesz - (address - segment.p_vaddr);
            }
        }
        return 0;
    }

    // Reads `count` items at `address`, all of them from the file: false where they are not.
    template <class Item>
    bool read(Address address, std::uint64_t count, std::vector<Item>& items) const {
        for (const ElfW(Phdr) & segment : segments_) {
            if (segment.p_type == PT_LOAD && address >= segment.p_vaddr &&
                address - segment.p_vaddr <= segment.p_filesz &&
                count <= (segment.p_filesz - (address - segment.p_vaddr)) / sizeof(Item)) {
                items.resize(count);
                return ReadFullyAt(fd_, segment.p_offset + (address - segment.p_vaddr),
                                   items.data(), count * sizeof(Item));
            }
        }
        return false;
    }

    // Whether `size` bytes at `address` lie in one loadable segment, in memory (its zeros
    // included): a relocation written anywhere else lands on what is not the library's.
    bool holds(Address address, std::uint64_t size) const {
        return std::any_of(segments_.begin(), segments_.end(), [&](const ElfW(Phdr) & segment) {
            return segment.p_type == PT_LOAD && address >= segment.p_vaddr &&
                   address - segment.p_vaddr <= segment.p_memsz &&
                   size <= segment.p_memsz - (address - segment.p_vaddr);
        });
    }

    // How many symbols the section headers give the dynamic symbol table at `address`; nullopt
    // where the file has no such header (the loader never reads them, and a library may lack
    // them).
    std::optional<std::uint64_t> sectionSymbolCount(Address address) const {
        struct stat info {};
        if (header_.e_shnum == 0 || header_.e_shentsize != sizeof(ElfW(Shdr)) ||
            ::fstat(fd_, &info) != 0 ||
            !inside(header_.e_shoff, header_.e_shnum, sizeof(ElfW(Shdr)),
                    static_cast<std::uint64_t>(info.st_size))) {
            return std::nullopt;
        }
        std::vector<ElfW(Shdr)> sections(header_.e_shnum);
        if (!ReadFullyAt(fd_, header_.e_shoff, sections.data(),
                         sections.size() * sizeof(ElfW(Shdr)))) {
            return std::nullopt;
        }
        for (const ElfW(Shdr) & section : sections) {
            if (section.sh_type == SHT_DYNSYM && section.sh_addr == address &&
                section.sh_entsize == sizeof(ElfW(Sym))) {
                return section.sh_size / sizeof(ElfW(Sym));
            }
        }
        return std::nullopt;
    }

  private:
    int fd_;
    const ElfW(Ehdr) & header_;
    const std::vector<ElfW(Phdr)>& segments_;
};

// The entries of the dynamic section the loader relocates by, as it reads them: the last of a
// repeated tag counts.
struct DynamicTable {
    std::optional<Address> symbols, hash, gnuHash, rela, rel, plt, relr;
    std::uint64_t symbolSize = sizeof(ElfW(Sym));
    std::uint64_t relaBytes = 0, relaSize = sizeof(ElfW(Rela));
    std::uint64_t relBytes = 0, relSize = sizeof(ElfW(Rel));
    std::uint64_t pltBytes = 0, pltKind = 0;
    std::uint64_t relrBytes = 0, relrSize = sizeof(ElfW(Relr));
};

// The dynamic section at the address the loader finds it, up to its end mark: false where that
// is not all in the file.
bool readDynamic(const MappedImage& image, const ElfW(Phdr) & segment, DynamicTable& table) {
    std::vector<ElfW(Dyn)> entries;
    if (!image.read(segment.p_vaddr, segment.p_filesz / sizeof(ElfW(Dyn)), entries)) {
        return false;
    }
    for (const ElfW(Dyn) & entry : entries) {
        const std::uint64_t value = entry.d_un.d_val;
        switch (entry.d_tag) {
            case DT_NULL:
                return true;
            case DT_SYMTAB:
                table.symbols = value;
                break;
            case DT_SYMENT:
                table.symbolSize = value;
                break;
            case DT_HASH:
                table.hash = value;
                break;
            case DT_GNU_HASH:
                table.gnuHash = value;
                break;
            case DT_RELA:
                table.rela = value;
                break;
            case DT_RELASZ:
                table.relaBytes = value;
                break;
            case DT_RELAENT:
                table.relaSize = value;
                break;
            case DT_REL:
                table.rel = value;
                break;
            case DT_RELSZ:
                table.relBytes = value;
                break;
            case DT_RELENT:
                table.relSize = value;
                break;
            case DT_JMPREL:
                table.plt = value;
                break;
            case DT_PLTRELSZ:
                table.pltBytes = value;
                break;
            case DT_PLTREL:
                table.pltKind = value;
                break;
            case DT_RELR:
                table.relr = value;
                break;
            case DT_RELRSZ:
                table.relrBytes = value;
                break;
            case DT_RELRENT:
                table.relrSize = value;
                break;
            default:
                break;
        }
    }
    return false;  // no end mark: the loader would read on past the section
}

// How many entries the dynamic symbol table has. No entry of the dynamic section states it, and
// the loader takes a relocation's symbol index on trust; but the hash table it looks symbols up in
// is made over the whole table. In the GNU one, the symbols it leaves out (the undefined ones)
// come first, up to its "symoffset", and the hashed ones follow to the end, bucket by bucket, each
// bucket's chain ending at an entry with its low bit set: the table ends with the chain of the
// highest bucket. The older hash table has one chain entry per symbol. Only a library that hashes
// no symbol (it exports nothing, so it is no plugin) leaves the count to its section headers, and
// without them to 0: then no relocation may name a symbol. nullopt where the hash table is not
// readable as one (the loader would read it as it is to look up every symbol).
std::optional<std::uint64_t> symbolCount(const MappedImage& image, const DynamicTable& table) {
    std::vector<std::uint32_t> words;
    if (table.gnuHash) {
        // buckets, symoffset, bloom words, bloom shift; then the bloom filter, buckets and chains.
        if (!image.read(*table.gnuHash, 4, words) || words[0] == 0) {
            return std::nullopt;  // no buckets: the loader divides by their number
        }
        const std::uint64_t buckets = words[0];
        const std::uint64_t skipped = words[1];
        const Address bucketsAt = *table.gnuHash + 16 + std::uint64_t{words[2]} * sizeof(Address);
        if (!image.read(bucketsAt, buckets, words)) {
            return std::nullopt;
        }
        const std::uint64_t last = *std::max_element(words.begin(), words.end());
        if (last == 0) {
            return table.symbols ? image.sectionSymbolCount(*table.symbols).value_or(0) : 0;
        }
        if (last < skipped) {
            return std::nullopt;
        }
        const Address chainsAt = bucketsAt + buckets * sizeof(std::uint32_t);
        for (std::uint64_t index = last;;) {
            // In pieces: the chain's length is known only at its end.
            const Address at = chainsAt + (index - skipped) * sizeof(std::uint32_t);
            const std::uint64_t piece =
                std::min<std::uint64_t>(256, image.fileBytesAt(at) / sizeof(std::uint32_t));
            if (piece == 0 || !image.read(at, piece, words)) {
                return std::nullopt;
            }
            for (const std::uint32_t entry : words) {
                ++index;
                if ((entry & 1) != 0) {
                    return index;
                }
            }
        }
    }
    if (table.hash) {
        // buckets, then chains: one chain entry per symbol.
        if (!image.read(*table.hash, 2, words)) {
            return std::nullopt;
        }
        return words[1];
    }
    return table.symbols ? image.sectionSymbolCount(*table.symbols).value_or(0) : 0;
}

// Why the relocation table at `at` of `bytes` bytes cannot be applied within the library: an
// entry names a symbol past the `symbols` of the symbol table (the loader would read whatever
// follows it as a symbol, and a name, version and address from where that points), or is to be
// written outside the library's segments.
template <class Relocation>
const char16_t* relocationRefusal(const MappedImage& image, std::optional<Address> at,
                                  std::uint64_t bytes, std::uint64_t entrySize,
                                  std::uint64_t symbols) {
    if (!at) {
        return nullptr;
    }
    std::vector<Relocation> entries;
    if (entrySize != sizeof(Relocation) || bytes % sizeof(Relocation) != 0 ||
        !image.read(*at, bytes / sizeof(Relocation), entries)) {
        return kDamagedDynamic;
    }
    for (const Relocation& entry : entries) {
        const std::uint64_t symbol =
            sizeof(Address) == 8 ? ELF64_R_SYM(entry.r_info) : ELF32_R_SYM(entry.r_info);
        if (symbol != 0 && symbol >= symbols) {
            return kSymbolPastTable;
        }
        if (!image.holds(entry.r_offset, sizeof(Address))) {
            return kRelocationOutside;
        }
    }
    return nullptr;
}

// Why the loader could not apply the library's relocations within it, decided from the file: the
// loader trusts them, and one damaged byte can make it read or write wherever it points in the
// process, which may fault there, or not, by the layout of that start.
const char16_t* dynamicRefusal(int fd, const ElfW(Ehdr) & header,
                               const std::vector<ElfW(Phdr)>& segments) {
    const MappedImage image(fd, header, segments);
    for (const ElfW(Phdr) & segment : segments) {
        if (segment.p_type != PT_DYNAMIC) {
            continue;
        }
        DynamicTable table;
        if (!readDynamic(image, segment, table)) {
            return kDamagedDynamic;
        }
        const std::optional<std::uint64_t> symbols = symbolCount(image, table);
        if (!symbols || table.symbolSize != sizeof(ElfW(Sym)) ||
            (*symbols > 0 && (!table.symbols ||
                              image.fileBytesAt(*table.symbols) / sizeof(ElfW(Sym)) < *symbols))) {
            return kDamagedDynamic;
        }
        const std::uint64_t pltSize = table.pltKind == DT_RELA  ? sizeof(ElfW(Rela))
                                      : table.pltKind == DT_REL ? sizeof(ElfW(Rel))
                                                                : 0;
        const char16_t* refusal = relocationRefusal<ElfW(Rela)>(image, table.rela, table.relaBytes,
                                                                table.relaSize, *symbols);
        if (refusal == nullptr) {
            refusal = relocationRefusal<ElfW(Rel)>(image, table.rel, table.relBytes, table.relSize,
                                                   *symbols);
        }
        if (refusal == nullptr) {
            refusal = table.pltKind == DT_REL
                          ? relocationRefusal<ElfW(Rel)>(image, table.plt, table.pltBytes, pltSize,
                                                         *symbols)
                          : relocationRefusal<ElfW(Rela)>(image, table.plt, table.pltBytes, pltSize,
                                                          *symbols);
        }
        // Packed relative relocations name no symbol; their table must lie in the file.
        if (refusal == nullptr && table.relr &&
            (table.relrSize != sizeof(ElfW(Relr)) || table.relrBytes % sizeof(ElfW(Relr)) != 0 ||
             image.fileBytesAt(*table.relr) < table.relrBytes)) {
            refusal = kDamagedDynamic;
        }
        if (refusal != nullptr) {
            return refusal;
        }
    }
    return nullptr;
}

}  // namespace

std::u16string elfImageRefusal(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        return kNotLibrary;
    }
    const auto fileSize = static_cast<std::uint64_t>(info.st_size);
    ElfW(Ehdr) header{};
    if (fileSize < SELFMAG || !ReadFullyAt(fd, 0, header.e_ident, SELFMAG) ||
        std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) {
        return kNotLibrary;
    }
    if (fileSize < sizeof header || !ReadFullyAt(fd, 0, &header, sizeof header)) {
        return kCutShort;
    }
    const ElfW(Ehdr)& self = __ehdr_start;
    if (header.e_ident[EI_CLASS] != self.e_ident[EI_CLASS] ||
        header.e_ident[EI_DATA] != self.e_ident[EI_DATA] || header.e_machine != self.e_machine ||
        header.e_version != EV_CURRENT) {
        return kOtherMachine;
    }
    if (header.e_type != ET_DYN || header.e_phnum == 0 ||
        header.e_phentsize != sizeof(ElfW(Phdr))) {
        return kNotLibrary;
    }
    if (!inside(header.e_phoff, header.e_phnum, sizeof(ElfW(Phdr)), fileSize)) {
        return kCutShort;
    }
    std::vector<ElfW(Phdr)> segments(header.e_phnum);
    if (!ReadFullyAt(fd, header.e_phoff, segments.data(), segments.size() * sizeof(ElfW(Phdr)))) {
        return kCutShort;
    }
    for (const ElfW(Phdr) & segment : segments) {
        if (segment.p_type == PT_LOAD && !inside(segment.p_offset, segment.p_filesz, 1, fileSize)) {
            return kCutShort;
        }
    }
    if (const char16_t* refusal = dynamicRefusal(fd, header, segments)) {
        return refusal;
    }
    return {};
}

}  // namespace vlt
