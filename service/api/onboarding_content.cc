/*
 * Holds the fixed content shown to new users: ten recommended articles and a guide catalogue
 * written in two languages. The articles live in a compile-time array, and recommendedArticles
 * hands callers a read-only view of it. The guide is kept as nested fixed-size arrays, with two
 * catalogues of two guides each and three entries per guide. Every text in the guide carries both
 * an English and a Chinese string, and webGuides walks these arrays for one chosen language and
 * builds the JSON reply. Nothing here changes at run time, so calls can come in any order.
 */
#include "api/onboarding_content.h"

#include <array>

namespace vantu::api {
namespace {

// The element type and the count of ten are deduced from the initialiser, so adding an article
// needs only a new element. The ids are the decimal positions "1" to "10" in order. Each html body
// uses only h2 and p tags. Every field views a string literal, so the views stay valid for the
// life of the program.
constexpr std::array kArticles = {
    RecommendedArticle{
        "1", "Why we forget what we read", "Reading once leaves little behind; a few small habits change that.",
        "<h2>The forgetting curve</h2><p>Most of what we read is gone within a week. Memory keeps what it is asked to "
        "use again, and a single reading asks for nothing. The decline is steep at first and then flattens, so the "
        "first days decide what stays.</p><h2>Habits that help</h2><p>Highlight sparingly and write one sentence in "
        "your own words beside each highlight. Return to your notes after a day and again after a week. Each return "
        "costs a minute and resets the curve.</p><p>The goal is not to remember everything. It is to keep the few "
        "ideas that will matter to you later, and to know where to find the rest.</p>"},
    RecommendedArticle{
        "2", "A short guide to taking notes that last",
        "Notes are letters to your future self; write them so that self can read them.",
        "<h2>Write for a stranger</h2><p>In six months you will not remember why a passage seemed important. A good "
        "note says what the idea is, why it matters to you and where it came from. Three short lines are enough.</p>"
        "<h2>Link instead of file</h2><p>Folders force every note into one place. Tags and links let a note belong to "
        "several questions at once. When you add a note, ask which earlier note it answers or contradicts.</p><p>Over "
        "time the links become a map of your thinking, and the map is worth more than any single note.</p>"},
    RecommendedArticle{
        "3", "Reading slowly on purpose", "Speed is the wrong measure for reading that should change your mind.",
        "<h2>The cost of skimming</h2><p>Skimming works for news and manuals. It fails for arguments, because an "
        "argument lives in the connections between sentences, and skimming reads sentences alone.</p><h2>How to slow "
        "down</h2><p>Read a difficult page twice: once for the shape, once for the steps. Stop at the end of each "
        "section and say its point aloud. If you cannot, read the section again before moving on.</p><p>Slow reading "
        "feels inefficient, yet it is the only kind that leaves you able to explain what you read.</p>"},
    RecommendedArticle{
        "4", "The case for a reading inbox", "Save now, decide later: an inbox separates finding from reading.",
        "<h2>Two different moments</h2><p>We find interesting pages while doing something else. Reading them at once "
        "breaks the work; closing them loses them. An inbox lets you keep the page without paying attention to it "
        "yet.</p><h2>Emptying the inbox</h2><p>Once a week, go through the inbox. Read what still interests you, file "
        "what you want to keep, and delete the rest without guilt. Most saved pages are not worth reading later, and "
        "that is fine.</p><p>The inbox works because it makes the decision cheap and moves it to a calmer time.</p>"},
    RecommendedArticle{
        "5", "How to read a research paper",
        "A paper is not a story; read it in the order that answers your questions.",
        "<h2>Start at the edges</h2><p>Read the title, the abstract and the conclusion first. Then look at the figures "
        "and their captions. Together they tell you what the paper claims and whether it is worth your hour.</p><h2>"
        "Then the middle</h2><p>Read the method only if you need to trust the result. Note the assumptions, the size "
        "of the sample and what was compared with what. Write down one question the paper does not answer.</p><p>A "
        "paper read this way takes less time and leaves a clearer judgement than one read from first page to "
        "last.</p>"},
    RecommendedArticle{
        "6", "Small walks, better ideas", "Many writers think best on foot; the reasons are simple.",
        "<h2>Movement and attention</h2><p>A walk occupies the body just enough to quiet the urge to check a screen. "
        "The mind wanders, and wandering is where distant ideas meet. Many people notice their best connections "
        "away from the desk.</p><h2>Making it a habit</h2><p>Take one question with you, not a list. Walk without "
        "headphones for twenty minutes. When an idea comes, save it in a sentence and keep walking.</p><p>The walk "
        "does not replace careful work at the desk; it feeds it with ideas worth working on.</p>"},
    RecommendedArticle{
        "7", "Highlights are questions in disguise",
        "Every passage you mark answers something you were wondering about.",
        "<h2>Why we highlight</h2><p>A highlight says this matters, but rarely says why. Weeks later the yellow "
        "stripes look arbitrary. The missing part is the question that made the passage stand out.</p><h2>Write the "
        "question</h2><p>When you highlight, add the question the passage answers as a short note. Later, the "
        "questions let you search your highlights by what you wanted to know, not by the words the author used.</p>"
        "<p>Over a year, your questions become a record of your curiosity.</p>"},
    RecommendedArticle{
        "8", "Reading across languages", "Reading in a second language is slow, and the slowness is useful.",
        "<h2>Friction helps memory</h2><p>Each unfamiliar word forces a pause, and pauses are when memory works. "
        "Readers often remember arguments read in a second language better than those read in their first.</p><h2>"
        "Practical tips</h2><p>Choose texts slightly above your level. Mark unknown words but look up only those that "
        "block the meaning. Summarise each article in your first language afterwards.</p><p>The summary checks your "
        "understanding and turns the reading into a note you will keep.</p>"},
    RecommendedArticle{
        "9", "Building a personal library",
        "A library is a set of books and pages you can return to, not a pile you own.",
        "<h2>Collect with a purpose</h2><p>Keep what you expect to use again: a reference, an argument you want to "
        "answer, an example you want to teach. Let everything else pass through.</p><h2>Keep it findable</h2><p>A few "
        "broad folders and honest tags beat an elaborate system you will not maintain. Search does the rest when the "
        "titles and notes use your own words.</p><p>A small library you know well is worth more than a large one you "
        "never open.</p>"},
    RecommendedArticle{
        "10", "Summaries you write yourself", "A three-sentence summary is the cheapest test of understanding.",
        "<h2>The three sentences</h2><p>After reading, write what the piece claims, the strongest reason it gives and "
        "one doubt you have. If any sentence is hard to write, that is the part you did not understand.</p><h2>Why "
        "it works</h2><p>Writing forces choices that reading lets you skip. You must decide what matters most and "
        "say it in your own words. The summary then becomes the first thing you read when you return.</p><p>Automatic "
        "summaries help you decide what to read; your own summaries help you remember what you read.</p>"},
};

}  // namespace

// Converts the static array into a span of ten elements without copying anything. The span can be
// kept as long as needed because the array has static storage.
std::span<const RecommendedArticle> recommendedArticles() { return kArticles; }

namespace {

// One text in both languages of the interface.
struct Both {
  // Pointers to string literals rather than string_view, so the whole catalogue below stays a
  // plain aggregate that can be built at compile time.
  const char* en;
  const char* zh;
  // Only Chinese selects zh. English, and any other value the enum may gain, falls back to en.
  [[nodiscard]] const char* in(GuideLanguage language) const { return language == GuideLanguage::Chinese ? zh : en; }
};

// One line of a guide, with its heading and its sentence in both languages.
struct GuideEntry {
  Both title, description;
};

// Has exactly three entries, because the array size is fixed. An initialiser with more entries
// fails to compile.
struct Guide {
  Both title, subTitle;
  std::array<GuideEntry, 3> entries;
};

// A named group of exactly two guides. In the JSON reply its name becomes the "catalog" key.
struct Catalogue {
  Both name;
  std::array<Guide, 2> guides;
};

// The extra braces open each std::array and its inner C array for aggregate initialisation. Each
// catalogue holds a Both name, then its guides, then each guide's title, subTitle and three
// entries. For example, kGuides[0].guides[1].entries[2].title.en is "Smart folders".
constexpr std::array<Catalogue, 2> kGuides{{
    {{"Getting started", "快速上手"},
     {{{{"Save anything", "收藏一切"},
        {"Links, memos, images and files in one place.", "链接、便签、图片和文件，都在一处。"},
        {{{{"Save a link", "保存链接"},
           {"Press the add button and paste an address; the title is fetched for you.",
            "点击添加按钮并粘贴网址，标题会自动获取。"}},
          {{"Write a memo", "写便签"},
           {"Memos keep a thought of up to 3000 characters beside your saved pages.",
            "便签可以记下最多 3000 字的想法，和收藏的网页放在一起。"}},
          {{"Drop a file", "拖入文件"},
           {"Drag images, audio, video or documents into the window to keep them.",
            "把图片、音频、视频或文档拖进窗口即可保存。"}}}}},
       {{"Organise", "整理"},
        {"Folders, tags and smart folders.", "文件夹、标签和智能文件夹。"},
        {{{{"Folders", "文件夹"},
           {"Nest folders as deep as you like and drag cards between them.",
            "文件夹可以层层嵌套，卡片可以在它们之间拖动。"}},
          {{"Tags", "标签"},
           {"Tags are paths such as Reading/Books; a card can carry many.",
            "标签是像“阅读/书籍”这样的路径，一张卡片可以有多个标签。"}},
          {{"Smart folders", "智能文件夹"},
           {"Save a search as a folder that fills itself.", "把一次搜索保存为会自动填充的文件夹。"}}}}}}}},
    {{"Reading", "阅读"},
     {{{{"Highlight and annotate", "划线与批注"},
        {"Mark passages in five colours and add notes.", "用五种颜色划线，并添加批注。"},
        {{{{"Highlight", "划线"},
           {"Select text in the reader and choose a colour.", "在阅读器中选中文字，再选择一种颜色。"}},
          {{"Annotate", "批注"},
           {"Add a note of up to 8000 characters to any highlight.", "可以给任意划线添加最多 8000 字的批注。"}},
          {{"Review", "回顾"}, {"All highlights are listed on the highlights page.", "所有划线都列在划线页面中。"}}}}},
       {{"Insight", "AI 洞察"},
        {"A quick read, key questions and suggested highlights.", "速读、关键问题和推荐划线。"},
        {{{{"Quick Read", "速读"},
           {"A summary made of the article's own most telling sentences.", "由文章中最有代表性的句子组成的摘要。"}},
          {{"Key Questions", "关键问题"},
           {"Questions drawn from the article's headings, answered from its text.",
            "从文章标题中提炼的问题，并用正文作答。"}},
          {{"Ghost Highlights", "推荐划线"},
           {"Suggested passages; mark one to keep it as your own.", "推荐的段落，划线后即成为你自己的划线。"}}}}}}}},
}};

}  // namespace

// Walks catalogues, then guides, then entries, resolving every text with Both::in for the one
// language. For example, webGuides(GuideLanguage::Chinese) yields
// {"guide":[{"catalog":"快速上手","data":[{"title":"收藏一切",…}]},…]}, with 2 catalogues, 4 guides and 12
// entries in all.
nlohmann::json webGuides(GuideLanguage language) {
  using nlohmann::json;
  // Built up empty and filled in kGuides order, so the clients see catalogues, guides and entries
  // in the order they are declared above.
  json catalogues = json::array();
  for (const auto& catalogue : kGuides) {
    json guides = json::array();
    for (const auto& guide : catalogue.guides) {
      json entries = json::array();
      for (const auto& entry : guide.entries) {
        // Each braced element is a two-item list that starts with a string, so nlohmann::json
        // builds an object rather than nested arrays. image, link and linkTitle are always empty
        // strings.
        entries.push_back({{"image", ""},
                           {"title", entry.title.in(language)},
                           {"description", entry.description.in(language)},
                           {"link", ""},
                           {"linkTitle", ""}});
      }
      // The finished entries array becomes this guide's "content". The guide-level image is
      // likewise always empty.
      guides.push_back({{"title", guide.title.in(language)},
                        {"subTitle", guide.subTitle.in(language)},
                        {"image", ""},
                        {"content", std::move(entries)}});
    }
    // Each catalogue is an object with its localised name under "catalog" and its guides under
    // "data".
    catalogues.push_back({{"catalog", catalogue.name.in(language)}, {"data", std::move(guides)}});
  }
  // Wraps everything in a single object whose only key is "guide", matching the shape described in
  // the header.
  return {{"guide", std::move(catalogues)}};
}

}  // namespace vantu::api
