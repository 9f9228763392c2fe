/*
 * Reads collision files within a size limit and checks their layout before they are used.
 * checkedLayout walks the bytes with walkCollisionFile and turns a walk fault into a Refused that
 * carries the source path. When a table offset is given, such as one from catalogueTableOffset, it
 * also refuses a file whose record table starts elsewhere.
 */
#include "collision_check.h"

#include <string>

#include "catalogue.h"
#include "file_io.h"
#include "refusal.h"

namespace helper {

std::vector<std::uint8_t> readCollisionFile(const std::filesystem::path& path) {
    return readWholeFile(path, maxCollisionFileBytes, Why::collisionFileTooLarge);
}

std::optional<std::uint32_t> catalogueTableOffset(std::string_view weaponType, int fileIndex) {
    const TableOffsets* offsets = findActionOffsets(weaponType);
    // A family without a catalogue entry and a file index outside 0 to size() - 1 both give
    // nothing, that is, no offset to check against.
    if (!offsets || fileIndex < 0 || fileIndex >= static_cast<int>(offsets->size())) return std::nullopt;
    return (*offsets)[static_cast<std::size_t>(fileIndex)];
}

CollisionLayout checkedLayout(const std::uint8_t* data, std::size_t size, const std::filesystem::path& source,
                              std::optional<std::uint32_t> tableOffset) {
    LayoutWalk walk = walkCollisionFile(data, size);
    if (!walk.ok()) throw Refused(std::move(*walk.fault).doing(Doing::using_).file(source));
    if (tableOffset && walk.layout.recordTable != *tableOffset) {
        // Another family's file, or another version of this one: its records
        // would be read and written at the wrong places.
        throw Refused(Refusal(Why::tableElsewhere)
                          .doing(Doing::using_)
                          .file(source)
                          .with({walk.layout.recordTable, *tableOffset}));
    }
    return std::move(walk.layout);
}

}  // namespace helper
