// The full-text index's tokenizer: unicode61's words, except that Chinese and
// Japanese script, written without spaces, is indexed one character at a time,
// so a word of it is found as a phrase of its characters.
#pragma once

struct sqlite3;

namespace vantu::store {

// The name the index's `tokenize` option uses.
inline constexpr const char* kWordTokenizer = "vantu_words";

// Registers the tokenizer on `db`; every connection that writes cards needs it
// (the index's triggers run it). False when the connection has no FTS5.
bool registerWordTokenizer(sqlite3* db);

}  // namespace vantu::store
