/*
 * Decides from an open SQLite connection whether the prefs table can be written as it stands, and
 * pulls usable rows out of one that can't. PrefsDatabase::open runs checkLayout before it writes
 * anything, and calls salvageRows when the file turns out foreign. checkLayout goes from the
 * schema rows to the columns, then the unique indexes, then the table's own SQL, and stops at the
 * first mismatch with a reason. Both functions find the columns through columnsOfPrefs and share
 * no state beyond the connection.
 */
#include "engine/prefs/prefs_layout.h"

#include <sqlite3.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "engine/core/message_text.h"

namespace bv {
namespace {

// A name read out of a file goes into a message short and on one line.
std::string shown(std::string_view text) {
    // The limit counts bytes of the raw text, before oneLine and the quotes are applied.
    constexpr std::size_t kShown = 40;
    if (text.size() > kShown) return fmt::format("\"{}...\"", oneLine(text.substr(0, kShown)));
    return fmt::format("\"{}\"", oneLine(text));
}

std::string columnText(sqlite3_stmt* stmt, int column) {
    // The text is fetched before its length, because the fetch may convert the value and so change
    // its byte count. SQL NULL comes back as a null pointer and becomes an empty string.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)))
                : std::string();
}

bool sameName(std::string_view a, const char* b) {
    // SQLite's own comparison ignores ASCII case, as it does for column names. It needs a
    // terminated string, which a string_view does not promise, hence the copy.
    return sqlite3_stricmp(std::string(a).c_str(), b) == 0;
}

// SQLite's rules for the affinity a declared column type gives.
enum class Affinity { Integer, Text, Blob, Real, Numeric };
Affinity affinityOf(std::string type) {
    // SQLite ignores case in type names, so "varchar(20)" has to match CHAR.
    for (char& c : type) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    auto has = [&](const char* part) { return type.find(part) != std::string::npos; };
    // The order of the tests is part of the rule: "FLOATING POINT" contains INT and so gets
    // integer affinity, though it also contains FLOA.
    if (has("INT")) return Affinity::Integer;
    if (has("CHAR") || has("CLOB") || has("TEXT")) return Affinity::Text;
    if (type.empty() || has("BLOB")) return Affinity::Blob;
    if (has("REAL") || has("FLOA") || has("DOUB")) return Affinity::Real;
    return Affinity::Numeric;
}

// Runs `sql` and calls `row` for each result row; the rc of a failure, else SQLITE_OK.
template <class Row>
int eachRow(sqlite3* db, const std::string& sql, Row row) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) row(stmt);
    // Finalizing comes after the last step whether the loop ended in SQLITE_DONE or an error. Rows
    // handed out before an error stay with the caller.
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

struct Column {
    std::string name;
    std::string type;
    // Set for generated columns too, since table_xinfo reports a nonzero value for them.
    bool hidden = false;
};

std::vector<Column> columnsOfPrefs(sqlite3* db) {
    std::vector<Column> columns;
    eachRow(db, "SELECT name, type, hidden FROM pragma_table_xinfo('prefs')", [&](sqlite3_stmt* s) {
        columns.push_back({columnText(s, 0), columnText(s, 1), sqlite3_column_int(s, 2) != 0});
    });
    return columns;
}

// Whether some unique index of prefs is on `key` alone, compared byte for byte (the primary key
// shows here too); a reason when another unique index would refuse good keys.
bool keyIsUnique(sqlite3* db, std::string& reason) {
    std::vector<std::string> unique;
    // A partial index enforces uniqueness for some rows only, so it can't prove that key is
    // unique. The word unique is quoted because it is an SQL keyword.
    eachRow(db, "SELECT name FROM pragma_index_list('prefs') WHERE \"unique\" AND NOT partial",
            [&](sqlite3_stmt* s) { unique.push_back(columnText(s, 0)); });
    bool found = false;
    for (const std::string& index : unique) {
        int columns = 0;
        bool onKey = false;
        sqlite3_stmt* stmt = nullptr;
        // index_xinfo also lists the rowid that an index carries along. Without the filter on its
        // key flag, a plain index on one column would count as two.
        if (sqlite3_prepare_v2(db, "SELECT name, coll FROM pragma_index_xinfo(?1) WHERE key", -1,
                               &stmt, nullptr) != SQLITE_OK)
            return false;
        sqlite3_bind_text(stmt, 1, index.c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            ++columns;
            // Overwritten for each column, so it is meaningful only together with a count of 1. A
            // NOCASE index fails here: it would treat "Lap" and "lap" as one key.
            onKey = sameName(columnText(stmt, 0), "key") && sameName(columnText(stmt, 1), "BINARY");
        }
        sqlite3_finalize(stmt);
        if (columns == 1 && onKey) {
            found = true;
        } else {
            // One such index is enough to refuse the table, even if a good one was found before:
            // UNIQUE(value), for instance, would not let two keys hold the same number.
            reason = fmt::format("its unique index {} is not on key alone", shown(index));
            return false;
        }
    }
    if (!found) reason = "its key column is not unique";
    return found;
}

// A value the store can take: an integer, integer text or a whole real within 32 bits.
std::optional<std::int32_t> int32Value(sqlite3_stmt* stmt, int column) {
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    switch (sqlite3_column_type(stmt, column)) {
        case SQLITE_INTEGER: {
            const sqlite3_int64 v = sqlite3_column_int64(stmt, column);
            if (v >= kMin && v <= kMax) return static_cast<std::int32_t>(v);
            return std::nullopt;
        }
        case SQLITE_FLOAT: {
            const double v = sqlite3_column_double(stmt, column);
            // The range is tested before the cast, which is undefined for a double that does not
            // fit. 3.0 gives 3, while 3.5 and 2147483648.0 give nothing.
            if (std::isfinite(v) && std::floor(v) == v && v >= kMin && v <= kMax)
                return static_cast<std::int32_t>(v);
            return std::nullopt;
        }
        case SQLITE_TEXT: {
            const std::string text = columnText(stmt, column);
            std::string_view digits = text;
            // from_chars accepts a leading minus but not a plus.
            if (digits.starts_with('+')) digits.remove_prefix(1);
            std::int32_t v = 0;
            const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
            // The whole text must be used up, so "12abc" is refused although 12 was parsed;
            // "99999999999" fails through ec as out of range.
            if (ec == std::errc() && end == digits.data() + digits.size() && !digits.empty())
                return v;
            return std::nullopt;
        }
        default:
            return std::nullopt;
    }
}

// Column names come from the file and can't be bound as parameters, so they are quoted into the
// SQL. Doubling inner quotes keeps the name a single identifier: a"b becomes "a""b".
std::string quotedIdentifier(std::string_view name) {
    std::string out = "\"";
    for (char c : name) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

}  // namespace

LayoutVerdict checkLayout(sqlite3* db) {
    LayoutVerdict verdict;
    auto foreign = [&](std::string reason) {
        verdict.kind = LayoutVerdict::Kind::Foreign;
        verdict.reason = std::move(reason);
        return verdict;
    };

    // The schema's own rows, not its parsed form: a damaged row (a table named by a blob) still
    // parses, but the store would not find its table by that row, and would write beside it.
    int objects = 0;
    bool table = false;
    std::string tableSql, other;
    const int rc = eachRow(
        db,
        "SELECT type, name, tbl_name, typeof(name) = 'text', typeof(tbl_name) = 'text', sql "
        "FROM sqlite_schema",
        [&](sqlite3_stmt* s) {
            ++objects;
            const std::string type = columnText(s, 0), name = columnText(s, 1);
            const bool textNames = sqlite3_column_int(s, 3) && sqlite3_column_int(s, 4);
            const bool ofPrefs = textNames && columnText(s, 2) == "prefs";
            // This comparison is exact, so a table spelled "Prefs" falls through to the branches
            // below and makes the file foreign.
            if (type == "table" && ofPrefs && name == "prefs") {
                table = true;
                tableSql = columnText(s, 5);
            } else if (other.empty() && !textNames) {
                other = fmt::format("a schema row naming its {} {} by a blob", oneLine(type),
                                    shown(name));
            } else if (other.empty() && !(type == "index" && ofPrefs)) {
                other =
                    fmt::format("{} {}", type.empty() ? "an object" : oneLine(type), shown(name));
            }
        });
    // Tested before the object count, since a failed read may deliver no rows and would otherwise
    // pass for an empty file.
    if (rc != SQLITE_OK) {
        verdict.rc = rc;
        return verdict;
    }
    if (objects == 0) {
        verdict.kind = LayoutVerdict::Kind::Empty;
        return verdict;
    }
    // Indexes on prefs were let through above, including the automatic one behind a primary key; a
    // trigger on prefs was not.
    if (!other.empty()) return foreign(fmt::format("it holds {} beside the table prefs", other));
    if (!table) return foreign("it has no table prefs");

    const std::vector<Column> columns = columnsOfPrefs(db);
    if (columns.size() != 2 || columns[0].hidden || columns[1].hidden)
        return foreign(
            fmt::format("its table prefs has {} columns, not key and value", columns.size()));
    const Column* key = nullptr;
    const Column* value = nullptr;
    for (const Column& c : columns) {
        // The two columns may stand in either order.
        if (sameName(c.name, "key")) key = &c;
        if (sameName(c.name, "value")) value = &c;
    }
    if (!key || !value)
        return foreign(fmt::format("its table prefs has the columns {} and {}, not key and value",
                                   shown(columns[0].name), shown(columns[1].name)));
    // Affinity decides how SQLite converts what is stored: under a numeric one the key "007" would
    // become the number 7.
    if (affinityOf(key->type) != Affinity::Text)
        return foreign(fmt::format("its key column is of type {}, not TEXT", shown(key->type)));
    if (affinityOf(value->type) != Affinity::Integer)
        return foreign(
            fmt::format("its value column is of type {}, not INTEGER", shown(value->type)));
    std::string reason;
    if (!keyIsUnique(db, reason)) return foreign(reason);
    // A CHECK refuses some of the values the game stores; only the table's text shows it.
    std::string upper = tableSql;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // This is a plain text search, so the word inside an SQL comment also makes the file foreign.
    if (upper.find("CHECK") != std::string::npos)
        return foreign("its table prefs has a CHECK constraint");
    verdict.kind = LayoutVerdict::Kind::Usable;
    return verdict;
}

void salvageRows(sqlite3* db, PrefsContents& out) {
    std::vector<Column> columns = columnsOfPrefs(db);
    // Hidden columns go first, so that the positions used below count visible columns only.
    std::erase_if(columns, [](const Column& c) { return c.hidden; });
    if (columns.size() < 2) return;
    // The columns named key and value, else the first two.
    std::size_t key = 0, value = 1;
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (sameName(columns[i].name, "key")) key = i;
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (sameName(columns[i].name, "value") && i != key) value = i;
    // Happens when key was found at the default place of value: for columns (a, key), key becomes
    // 1 and value, still 1, moves to 0.
    if (value == key) value = key == 0 ? 1 : 0;

    std::map<std::string, std::size_t> at;  // key -> its row in out.rows
    const std::string sql =
        fmt::format("SELECT {}, {} FROM prefs", quotedIdentifier(columns[key].name),
                    quotedIdentifier(columns[value].name));
    eachRow(db, sql, [&](sqlite3_stmt* s) {
        // The type is read before columnText touches the column, because a conversion to text
        // leaves the reported type undefined.
        const int type = sqlite3_column_type(s, 0);
        const std::optional<std::int32_t> v = int32Value(s, 1);
        // Integer keys are kept and turned into text, so 12 and "12" end up as the same key.
        if ((type != SQLITE_TEXT && type != SQLITE_INTEGER) || !v) {
            out.badKeys.push_back(type == SQLITE_TEXT ? columnText(s, 0)
                                                      : std::string("(a key that is not text)"));
            return;
        }
        std::string k = columnText(s, 0);
        if (auto it = at.find(k); it != at.end()) {
            // The later value replaces the earlier one in place, so the row keeps its first
            // position.
            out.rows[it->second].value = *v;
        } else {
            // The index is recorded before the push, while size() is still the new row's position
            // and k has not been moved from.
            at.emplace(k, out.rows.size());
            out.rows.push_back({std::move(k), *v});
        }
    });
}

}  // namespace bv
