// Every collision file is walked before it is used: a loose template, a staged
// copy, a file the command line reads. One that does not follow the block
// layout, or whose record table is not where the catalogue places its
// family's, is refused with the file's path and the reason.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "collision_layout.h"

namespace helper {

// More than any collision file holds: the game's are a few dozen KiB. A
// larger file given as one (a wrong file, or a sparse one of a gigabyte) is
// refused from its size, before it is read.
inline constexpr std::uint64_t maxCollisionFileBytes = std::uint64_t{16} << 20;

// The whole content of a collision file: a regular file of at most
// maxCollisionFileBytes (otherwise Refused, Why::collisionFileTooLarge).
std::vector<std::uint8_t> readCollisionFile(const std::filesystem::path& path);

// Where the catalogue places the record table of file `fileIndex` (0 or 1) of
// a family; nothing for a family whose tables are found in its files.
std::optional<std::uint32_t> catalogueTableOffset(std::string_view weaponType, int fileIndex);

// The layout of `size` bytes read from `source`. Throws Refused (using
// `source`: the walk's fault, or Why::tableElsewhere when `tableOffset` is
// given and the record table starts elsewhere).
CollisionLayout checkedLayout(const std::uint8_t* data, std::size_t size, const std::filesystem::path& source,
                              std::optional<std::uint32_t> tableOffset);

}  // namespace helper
