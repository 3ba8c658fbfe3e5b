/*
 * Registers an FTS5 tokenizer that wraps unicode61. tokenize scans the text one UTF-8 code point
 * at a time: stretches of other script go to the wrapped unicode61 instance with offsets shifted
 * through Shifted and shiftToken, while each character of an unspaced script is emitted as a token
 * of its own. create and destroy pair the wrapper with its inner instance, and
 * registerWordTokenizer installs them through the fts5_api pointer that fts5Of fetches.
 */
#include "store/word_tokenizer.h"

#include <sqlite3.h>

#include <cstdint>
#include <memory>

namespace vantu::store {
namespace {

// Han ideographs, kana and the CJK compatibility ideographs: scripts written
// without spaces between words. Hangul is spaced and stays with unicode61.
bool unspacedScript(std::uint32_t c) {
  return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x20000 && c <= 0x3134F);
}

// The code point at `text[at]` and its length in bytes; malformed bytes count
// as one byte that is not of an unspaced script.
std::uint32_t decode(const unsigned char* text, int length, int at, int& size) {
  const unsigned char lead = text[at];
  // The lead byte sets the sequence length: 0xF0 and up four bytes, 0xE0 three, 0xC0 two, anything
  // lower one. For E4 B8 AD the mask keeps 0x4 of the lead and each continuation byte adds six
  // bits, giving 0x4E2D.
  const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  size = 1;
  // A sequence that would run past the end is read as its lead byte alone, a value below 0x100
  // that no script range matches.
  if (extra == 0 || at + extra >= length) return lead;
  std::uint32_t c = lead & (0x3Fu >> extra);
  for (int i = 1; i <= extra; ++i) {
    // A byte that is not a continuation byte ends the attempt; only the lead byte is consumed.
    if ((text[at + i] & 0xC0) != 0x80) return lead;
    c = (c << 6) | (text[at + i] & 0x3Fu);
  }
  size = extra + 1;
  return c;
}

struct Tokenizer {
  // The inner unicode61 function table; innerHandle stays null until its xCreate succeeds, so
  // destroy only deletes an instance that exists.
  fts5_tokenizer inner{};
  Fts5Tokenizer* innerHandle = nullptr;
};

using TokenCallback = int (*)(void*, int, const char*, int, int, int);

// Hands the inner tokenizer's tokens on with offsets moved to the whole text.
struct Shifted {
  void* context;
  TokenCallback emit;
  int offset;
};

int shiftToken(void* raw, int flags, const char* token, int size, int start, int end) {
  auto* shifted = static_cast<Shifted*>(raw);
  return shifted->emit(shifted->context, flags, token, size, start + shifted->offset, end + shifted->offset);
}

int create(void* api, const char** args, int argCount, Fts5Tokenizer** out) {
  auto* fts5 = static_cast<fts5_api*>(api);
  auto tokenizer = std::make_unique<Tokenizer>();
  void* innerContext = nullptr;
  int rc = fts5->xFindTokenizer(fts5, "unicode61", &innerContext, &tokenizer->inner);
  // The wrapper's arguments go to unicode61 unchanged, so the index's tokenize options configure
  // it; on failure the unique_ptr frees the wrapper.
  if (rc == SQLITE_OK) rc = tokenizer->inner.xCreate(innerContext, args, argCount, &tokenizer->innerHandle);
  if (rc != SQLITE_OK) return rc;
  *out = reinterpret_cast<Fts5Tokenizer*>(tokenizer.release());
  return SQLITE_OK;
}

void destroy(Fts5Tokenizer* handle) {
  auto* tokenizer = reinterpret_cast<Tokenizer*>(handle);
  if (tokenizer->innerHandle) tokenizer->inner.xDelete(tokenizer->innerHandle);
  delete tokenizer;
}

int tokenize(Fts5Tokenizer* handle, void* context, int flags, const char* text, int length, TokenCallback emit) {
  auto* tokenizer = reinterpret_cast<Tokenizer*>(handle);
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  int runStart = 0;
  const auto flushRun = [&](int end) {
    // An empty run produces no call to unicode61.
    if (end <= runStart) return SQLITE_OK;
    Shifted shifted{context, emit, runStart};
    return tokenizer->inner.xTokenize(tokenizer->innerHandle, &shifted, flags, text + runStart, end - runStart,
                                      shiftToken);
  };
  for (int at = 0; at < length;) {
    int size = 1;
    const std::uint32_t c = decode(bytes, length, at, size);
    if (unspacedScript(c)) {
      int rc = flushRun(at);
      // The raw bytes of the character are the token, with flags 0. For "ab中c", "ab" is flushed
      // first, then 中 is emitted at bytes 2 to 5, and "c" goes out in the final flush.
      if (rc == SQLITE_OK) rc = emit(context, 0, text + at, size, at, at + size);
      if (rc != SQLITE_OK) return rc;
      runStart = at + size;
    }
    at += size;
  }
  return flushRun(length);
}

fts5_api* fts5Of(sqlite3* db) {
  fts5_api* api = nullptr;
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT fts5(?1)", -1, &statement, nullptr) != SQLITE_OK) return nullptr;
  // Binding a pointer of type "fts5_api_ptr" makes the fts5() function write the API pointer into
  // api; without FTS5 the prepare fails and nullptr is answered.
  sqlite3_bind_pointer(statement, 1, static_cast<void*>(&api), "fts5_api_ptr", nullptr);
  sqlite3_step(statement);
  sqlite3_finalize(statement);
  return api;
}

}  // namespace

bool registerWordTokenizer(sqlite3* db) {
  fts5_api* api = fts5Of(db);
  if (!api) return false;
  // Static so the function table outlives every connection; api is passed as the context that
  // create receives.
  static fts5_tokenizer methods{create, destroy, tokenize};
  return api->xCreateTokenizer(api, kWordTokenizer, api, &methods, nullptr) == SQLITE_OK;
}

}  // namespace vantu::store
