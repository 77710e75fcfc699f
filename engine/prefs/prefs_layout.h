#pragma once
// Internal to the prefs store: whether an opened SQLite file has the one layout the store writes
// to, and the rows that can still be read out of a file of any other layout.
#include <string>

#include "engine/prefs/prefs_sqlite.h"

struct sqlite3;

namespace bv {

struct LayoutVerdict {
    enum class Kind {
        Empty,    // nothing in the file yet: the store makes its table
        Usable,   // table prefs(key TEXT, value INTEGER), key unique and compared exactly
        Foreign,  // anything else: a store written here would lose or refuse keys
        Failed,   // the schema could not be read; rc says why
    };
    Kind kind = Kind::Failed;
    std::string reason;  // for Foreign
    int rc = 0;          // for Failed
};

// Reads the schema only; changes nothing.
LayoutVerdict checkLayout(sqlite3* db);

// Every row of table (or view) prefs that reads as a key with a 32-bit integer value, whatever
// its declared types or column names (integer text and whole reals count; of a key found twice
// the later row wins); the other rows are counted in `badKeys`. Reads only, and never fails:
// what cannot be read is left behind.
void salvageRows(sqlite3* db, PrefsContents& out);

}  // namespace bv
