/*
 * Judges a name by its text alone, without touching the disk.
 */
#include "engine/scene/plain_name.h"

namespace bv {

bool isPlainName(std::string_view name) {
    // The explicit length 2 keeps the NUL in the searched set.
    return !name.empty() &&
           name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos &&
           name.find("..") == std::string_view::npos;
}

}  // namespace bv
