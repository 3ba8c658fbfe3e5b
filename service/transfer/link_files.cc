/*
 * Detects the kind of link file it is given, then reads links from JSON, CSV or a highlights
 * export, and passes bookmark pages to readBookmarkFile, reporting each link through
 * BookmarkEvents. JSON and CSV give a folder per link, which FolderRuns turns into folder start
 * and end events. Any event that returns false stops the reading, and each reader returns how many
 * links it passed on. countLinks runs the same reading with events that keep nothing.
 */
#include "transfer/link_files.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "text/ascii.h"
#include "transfer/html_escape.h"

namespace vantu::transfer {
namespace {

// Hostile files nest without end; nothing real needs more.
constexpr std::size_t kMaxJsonDepth = 64;

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::string_view withoutByteOrderMark(std::string_view file) {
  return file.starts_with("\xEF\xBB\xBF") ? file.substr(3) : file;
}

// Column and field names other apps give the parts of a link.
enum class Field { None, Url, Title, Description, Tags, Folder, Created };

Field fieldNamed(std::string_view name) {
  static const std::map<std::string, Field, std::less<>> kNames = {
      {"url", Field::Url},
      {"href", Field::Url},
      {"link", Field::Url},
      {"uri", Field::Url},
      {"address", Field::Url},
      {"given_url", Field::Url},
      {"resolved_url", Field::Url},
      {"title", Field::Title},
      {"name", Field::Title},
      {"given_title", Field::Title},
      {"resolved_title", Field::Title},
      {"description", Field::Description},
      {"excerpt", Field::Description},
      {"selection", Field::Description},
      {"note", Field::Description},
      {"notes", Field::Description},
      {"extended", Field::Description},
      {"tags", Field::Tags},
      {"tag", Field::Tags},
      {"labels", Field::Tags},
      {"folder", Field::Folder},
      {"collection", Field::Folder},
      {"category", Field::Folder},
      {"created", Field::Created},
      {"created_at", Field::Created},
      {"time_added", Field::Created},
      {"add_date", Field::Created},
      {"date", Field::Created},
      {"timestamp", Field::Created},
      {"time", Field::Created},
  };
  // Names are trimmed and lowercased first, so " URL " maps to Url; unknown names give None and
  // set nothing.
  const auto found = kNames.find(ascii::lower(trimmed(name)));
  return found == kNames.end() ? Field::None : found->second;
}

// Seconds or milliseconds since the epoch, or an ISO date with an optional time (read as UTC).
std::optional<std::int64_t> createdAt(std::string_view text) {
  text = trimmed(text);
  // Anything later than one day from now, or at or before the epoch, is rejected.
  const auto latest = (static_cast<std::int64_t>(std::time(nullptr)) + 86400) * 1000;
  auto plausible = [latest](std::int64_t ms) -> std::optional<std::int64_t> {
    if (ms <= 0 || ms > latest) return std::nullopt;
    return ms;
  };
  std::int64_t number = 0;
  if (auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
      ec == std::errc{} && end == text.data() + text.size()) {
    // Whole numbers below 10^11 are read as seconds, so 1700000000 becomes 1700000000000 ms; 10^11
    // ms falls in 1973, so millisecond values below it are read as seconds too.
    return plausible(number < 100'000'000'000 ? number * 1000 : number);
  }
  std::tm tm{};
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  // Nineteen characters hold "YYYY-MM-DDTHH:MM:SS"; anything after, such as a zone or fractions,
  // is ignored.
  const std::string copy(text.substr(0, 19));
  const int read =
      std::sscanf(copy.c_str(), "%4d-%2d-%2d%*1[T ]%2d:%2d:%2d", &year, &month, &day, &hour, &minute, &second);
  // The separator between date and time is a T or a space and is not counted; a date alone gives
  // read 3 with the time left at midnight. A second of 60 is let through.
  if (read < 3 || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60) {
    return std::nullopt;
  }
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  return plausible(static_cast<std::int64_t>(timegm(&tm)) * 1000);
}

// Tags written in one cell: "a,b" or "a|b".
void addTags(std::vector<std::string>& tags, std::string_view text) {
  std::size_t start = 0;
  // Looping while start is at most the size also reads the piece after the last separator; empty
  // pieces are skipped, so "a,,b|c" gives a, b and c.
  while (start <= text.size()) {
    auto end = text.find_first_of(",|", start);
    if (end == std::string_view::npos) end = text.size();
    if (auto tag = trimmed(text.substr(start, end - start)); !tag.empty()) tags.emplace_back(tag);
    start = end + 1;
  }
}

// A link read from a list, with the folder named beside it.
struct ListedLink {
  store::LinkEntry link;
  std::string folder;
};

// Flat lists name a folder on each link; the events open it when it changes.
class FolderRuns {
 public:
  explicit FolderRuns(const BookmarkEvents& events) : events_(events) {}

  // A change of folder closes the open one and opens the new one, and an empty folder means no
  // folder: folders A, A, B and then none give start A, two links, end A, start B, a link, end B,
  // a link.
  bool link(ListedLink listed) {
    if (listed.folder != open_) {
      if (!open_.empty() && !events_.folderEnd()) return false;
      open_ = listed.folder;
      if (!open_.empty() && !events_.folderStart(open_)) return false;
    }
    ++links_;
    return events_.link(std::move(listed.link));
  }
  std::size_t finish() {
    if (!open_.empty()) events_.folderEnd();
    return links_;
  }

 private:
  const BookmarkEvents& events_;
  std::string open_;
  std::size_t links_ = 0;
};

void assign(ListedLink& listed, Field field, std::string_view value) {
  auto& link = listed.link;
  // For single fields the first value wins; tags from several columns or keys add up, and an
  // unreadable date leaves createTime empty for a later one to fill.
  switch (field) {
    case Field::Url:
      if (link.url.empty()) link.url = trimmed(value);
      break;
    case Field::Title:
      if (link.title.empty()) link.title = trimmed(value);
      break;
    case Field::Description:
      if (link.description.empty()) link.description = trimmed(value);
      break;
    case Field::Tags:
      addTags(link.tagPaths, value);
      break;
    case Field::Folder:
      if (listed.folder.empty()) listed.folder = trimmed(value);
      break;
    case Field::Created:
      if (!link.createTime) link.createTime = createdAt(value);
      break;
    case Field::None:
      break;
  }
}

// --- CSV (RFC 4180: quoted cells may hold commas, quotes and line breaks) ---

bool nextRow(std::string_view file, std::size_t& at, std::vector<std::string>& cells) {
  cells.clear();
  // Returns false only at the end of the input, so a final newline adds no empty row, while a
  // blank line mid-file gives a row of one empty cell.
  if (at >= file.size()) return false;
  std::string cell;
  bool quoted = false;
  while (at < file.size()) {
    const char c = file[at++];
    if (quoted) {
      if (c != '"') {
        cell += c;
      } else if (at < file.size() && file[at] == '"') {
        cell += '"';
        ++at;
      } else {
        quoted = false;
      }
    } else if (c == '"' && cell.empty()) {
      // A quote opens quoting only at the start of a cell; elsewhere it is kept as text.
      quoted = true;
    } else if (c == ',') {
      cells.push_back(std::move(cell));
      cell.clear();
    } else if (c == '\n') {
      break;
    } else if (c != '\r') {
      cell += c;
    }
  }
  cells.push_back(std::move(cell));
  return true;
}

std::size_t readCsv(std::string_view file, const BookmarkEvents& events) {
  FolderRuns runs(events);
  std::size_t at = 0;
  std::vector<std::string> cells;
  std::vector<Field> columns;
  if (nextRow(file, at, cells)) {
    for (const auto& cell : cells) columns.push_back(fieldNamed(cell));
    // Without a column for the address the first row is a link like the others.
    if (std::ranges::find(columns, Field::Url) == columns.end()) {
      columns.clear();
      at = 0;
    }
  }
  while (nextRow(file, at, cells)) {
    ListedLink listed;
    if (columns.empty()) {
      // No header: the first web address is the link, the first other text its title.
      for (const auto& cell : cells) {
        const auto value = trimmed(cell);
        // Only an http or https address is taken as the link; once it is set, any later non-empty
        // cell, even another address, can become the title.
        if (listed.link.url.empty() && isWebAddress(value)) {
          listed.link.url = value;
        } else if (listed.link.title.empty() && !value.empty()) {
          listed.link.title = value;
        }
      }
    } else {
      // Cells past the last header column are ignored, and columns named None set nothing.
      for (std::size_t i = 0; i < cells.size() && i < columns.size(); ++i) assign(listed, columns[i], cells[i]);
    }
    // Rows without an address are skipped and not counted.
    if (listed.link.url.empty()) continue;
    if (!runs.link(std::move(listed))) break;
  }
  return runs.finish();
}

// --- JSON: any object with an address is a link, at any depth, in any list or map ---

class JsonLinks final : public nlohmann::json_sax<nlohmann::json> {
 public:
  explicit JsonLinks(const BookmarkEvents& events) : runs_(events) {}

  bool null() override { return true; }
  bool boolean(bool /*value*/) override { return true; }
  // Numbers count only under a created key; integers reach createdAt as decimal text and floats as
  // their source text.
  bool number_integer(std::int64_t value) override { return number(std::to_string(value)); }
  bool number_unsigned(std::uint64_t value) override { return number(std::to_string(value)); }
  bool number_float(double /*value*/, const std::string& text) override { return number(text); }
  bool binary(binary_t& /*value*/) override { return true; }

  bool string(std::string& value) override {
    if (frames_.empty()) return true;
    auto& top = frames_.back();
    if (top.object) {
      // The value goes to the field named by the most recent key of the innermost object.
      assign(top.listed, fieldNamed(top.key), value);
    } else if (frames_.size() > 1) {
      // A list of tags under an object's "tags".
      auto& owner = frames_[frames_.size() - 2];
      // Needs an object directly above this array whose current key is a tags name.
      if (owner.object && fieldNamed(owner.key) == Field::Tags) addTags(owner.listed.link.tagPaths, value);
    }
    return true;
  }

  bool start_object(std::size_t /*size*/) override { return open(true); }
  bool start_array(std::size_t /*size*/) override { return open(false); }
  bool key(std::string& name) override {
    frames_.back().key = std::move(name);
    return true;
  }
  bool end_array() override {
    frames_.pop_back();
    return true;
  }
  bool end_object() override {
    Frame done = std::move(frames_.back());
    frames_.pop_back();
    // An object with an address is reported as soon as it closes, so nested links come out before
    // the object holding them ends; a refusal stops the parse.
    if (!done.listed.link.url.empty()) return runs_.link(std::move(done.listed));
    // A folder written as an object ({"title": ...}) beside a link.
    if (!frames_.empty() && frames_.back().object && fieldNamed(frames_.back().key) == Field::Folder &&
        frames_.back().listed.folder.empty()) {
      // So {"url": ..., "collection": {"title": "Work"}} files the link under Work, because the
      // inner object closes before the outer one.
      frames_.back().listed.folder = done.listed.link.title;
    }
    return true;
  }
  bool parse_error(std::size_t /*position*/, const std::string& /*token*/,
                   const nlohmann::detail::exception& /*error*/) override {
    // The links before the fault stay read, as with a truncated bookmark file.
    return false;
  }

  std::size_t finish() { return runs_.finish(); }

 private:
  struct Frame {
    bool object = false;
    std::string key;
    ListedLink listed;
  };

  bool open(bool object) {
    // Returning false at 64 levels stops the parse; the links already read are kept.
    if (frames_.size() >= kMaxJsonDepth) return false;
    frames_.push_back({object, {}, {}});
    return true;
  }
  bool number(const std::string& text) {
    if (!frames_.empty() && frames_.back().object && fieldNamed(frames_.back().key) == Field::Created) {
      assign(frames_.back().listed, Field::Created, text);
    }
    return true;
  }

  FolderRuns runs_;
  std::vector<Frame> frames_;
};

std::size_t readJson(std::string_view file, const BookmarkEvents& events) {
  JsonLinks links(events);
  // The result of sax_parse is not used, so a stop for any reason keeps the links passed so far;
  // strict set to false lets text after the first complete value go unread instead of being an
  // error.
  nlohmann::json::sax_parse(file, &links, nlohmann::json::input_format_t::json, false);
  return links.finish();
}

// --- The highlights export: "# title", "<address>", then quoted passages each followed by its note ---

// The reading of one card of the export, passage by passage.
class HighlightsReader {
 public:
  explicit HighlightsReader(const BookmarkEvents& events) : events_(events) {}

  std::size_t run(std::string_view file) {
    std::size_t at = 0;
    // Lines split on LF with a trailing CR removed; once an event refuses a card, no further lines
    // are read.
    while (at < file.size() && !stopped_) {
      auto end = file.find('\n', at);
      if (end == std::string_view::npos) end = file.size();
      std::string_view line = file.substr(at, end - at);
      at = end + 1;
      if (line.ends_with('\r')) line.remove_suffix(1);
      this->line(line);
    }
    endCard();
    return links_;
  }

 private:
  void line(std::string_view line) {
    // Each "# " line finishes the card before it; lines before the first one are ignored.
    if (line.starts_with("# ")) {
      endCard();
      inCard_ = true;
      card_.title = trimmed(line.substr(2));
    } else if (!inCard_) {
      return;
    } else if (line.starts_with("<") && line.ends_with(">") && card_.url.empty() && card_.highlights.empty() &&
               !inPassage_) {
      // An address line counts only as the card's first address, before any passage has started.
      card_.url = line.substr(1, line.size() - 2);
    } else if (line.starts_with(">")) {
      const auto text = line.substr(line.starts_with("> ") ? 2 : 1);
      // Quote lines join the current passage until it has a note; a quote line after a note starts
      // the next passage.
      if (inPassage_ && passage_.note.empty()) {
        passage_.text += "\n";
        passage_.text += text;
      } else {
        endPassage();
        inPassage_ = true;
        passage_.text = text;
      }
    } else if (line == "---") {
      endPassage();
    } else if (inPassage_ && (!trimmed(line).empty() || !passage_.note.empty())) {
      // Other lines form the note; blank lines before the note starts are skipped and later ones
      // kept, and endPassage trims the trailing newlines.
      passage_.note += line;
      passage_.note += "\n";
    }
  }

  void endPassage() {
    if (inPassage_) {
      while (!passage_.note.empty() && passage_.note.back() == '\n') passage_.note.pop_back();
      card_.highlights.push_back(std::move(passage_));
    }
    passage_ = {};
    inPassage_ = false;
  }

  // A card without an address has nothing to be saved as.
  void endCard() {
    endPassage();
    // Each saved card is counted before its event is called, and a refusal stops all later cards.
    if (inCard_ && !card_.url.empty() && !stopped_) {
      ++links_;
      stopped_ = !events_.link(std::move(card_));
    }
    card_ = {};
    inCard_ = false;
  }

  const BookmarkEvents& events_;
  store::LinkEntry card_;
  bool inCard_ = false;
  store::Highlight passage_;
  bool inPassage_ = false;
  bool stopped_ = false;
  std::size_t links_ = 0;
};

}  // namespace

LinkFileFormat linkFileFormat(std::string_view file) {
  // Only the first 4096 bytes are examined, without a byte order mark and without surrounding
  // whitespace.
  const auto body = trimmed(withoutByteOrderMark(file.substr(0, 4096)));
  if (body.starts_with('[') || body.starts_with('{')) return LinkFileFormat::Json;
  // The checks run in this order, so a CSV whose first cell begins with "# " is read as a
  // highlights export.
  if (body.starts_with("# ")) return LinkFileFormat::HighlightsMarkdown;
  if (body.starts_with('<')) return LinkFileFormat::BookmarkHtml;
  // A page of links that starts with text still holds anchors.
  if (ascii::lower(body).find("<a ") != std::string::npos) return LinkFileFormat::BookmarkHtml;
  return LinkFileFormat::Csv;
}

std::size_t readLinkFile(std::string_view file, const BookmarkEvents& events) {
  file = withoutByteOrderMark(file);
  switch (linkFileFormat(file)) {
    case LinkFileFormat::Json:
      return readJson(file, events);
    case LinkFileFormat::Csv:
      return readCsv(file, events);
    case LinkFileFormat::HighlightsMarkdown:
      return HighlightsReader(events).run(file);
    case LinkFileFormat::BookmarkHtml:
      break;
  }
  return readBookmarkFile(file, events);
}

std::expected<std::size_t, LinkFileError> countLinks(std::string_view file) {
  // Binary data (images, archives) is not a file of links, whatever it contains.
  if (file.find('\0') != std::string_view::npos) return std::unexpected(LinkFileError::NotLinkFile);
  // Events that accept everything read the whole file as an import would, so the count is what an
  // import passes on when no event refuses.
  const BookmarkEvents counting{[](std::string) { return true; }, [] { return true; },
                                [](store::LinkEntry) { return true; }};
  const std::size_t links = readLinkFile(file, counting);
  // A file that parses but holds no address, such as a CSV of plain text, counts as not a link
  // file.
  if (links == 0) return std::unexpected(LinkFileError::NotLinkFile);
  return links;
}

}  // namespace vantu::transfer
