// The folder and smart-folder icon library: a small bundled set of emoji icons
// in classes, listed for the picker and searched by English or Chinese keywords.
#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include "api/backend.h"
#include "text/ascii.h"

namespace vantu::api {
namespace {

// All three views point into string literals, which live for the whole program.
struct Icon {
  std::string_view id;
  std::string_view emoji;
  std::string_view keywords;  // space-separated, English and Chinese
};

struct IconClass {
  std::string_view id, titleEn, titleCn;
  std::vector<Icon> icons;
};

// Built once, on first use, as a function-local static, and shared read-only by both routes.
const std::vector<IconClass>& iconClasses() {
  static const std::vector<IconClass> kClasses = {
      {"reading",
       "Reading",
       "阅读",
       {{"books", "📚", "books reading library study 书 阅读 图书 读书"},
        {"book", "📖", "book read novel article 书 阅读 小说 文章"},
        {"notebook", "📓", "notebook notes journal diary 笔记 日记"},
        {"newspaper", "📰", "news newspaper media press 新闻 报纸 资讯"},
        {"bookmark", "🔖", "bookmark saved later 书签 收藏 稍后"},
        {"memo", "📝", "memo writing draft note 备忘 写作 草稿"},
        {"glasses", "👓", "glasses review reading 眼镜 复习"},
        {"scroll", "📜", "history document paper 历史 文档 论文"}}},
      {"work",
       "Work",
       "工作",
       {{"briefcase", "💼", "work job business office career 工作 商务 职业"},
        {"chart", "📈", "chart growth finance stocks data 图表 增长 金融 股票 数据"},
        {"laptop", "💻", "laptop computer code programming tech 电脑 编程 代码 技术"},
        {"calendar", "📅", "calendar schedule plan meeting 日历 日程 计划 会议"},
        {"idea", "💡", "idea inspiration thinking 想法 灵感 思考"},
        {"target", "🎯", "goal target focus 目标 专注"},
        {"tools", "🛠️", "tools build engineering 工具 工程"},
        {"pin", "📌", "pin important todo 置顶 重要 待办"}}},
      {"life",
       "Life",
       "生活",
       {{"house", "🏠", "home house family life 家 家庭 生活"},
        {"food", "🍜", "food recipe cooking noodles 美食 菜谱 烹饪 面"},
        {"coffee", "☕", "coffee cafe break 咖啡 休息"},
        {"plane", "✈️", "travel trip flight vacation 旅行 旅游 出行"},
        {"cart", "🛒", "shopping buy cart 购物 买"},
        {"heart", "❤️", "love favorite health 爱 喜欢 健康"},
        {"running", "🏃", "sport fitness running exercise 运动 健身 跑步"},
        {"plant", "🌱", "plant garden growth nature 植物 花园 成长 自然"}}},
      {"media",
       "Media",
       "媒体",
       {{"film", "🎬", "film movie video cinema 电影 视频"},
        {"music", "🎵", "music song audio 音乐 歌曲 音频"},
        {"headphones", "🎧", "podcast headphones listen 播客 耳机 听"},
        {"camera", "📷", "photo camera image picture 照片 相机 图片"},
        {"game", "🎮", "game gaming play 游戏"},
        {"art", "🎨", "art design painting 艺术 设计 绘画"},
        {"microphone", "🎤", "talk speech interview 演讲 采访"},
        {"television", "📺", "tv show series 电视 节目 剧集"}}},
      {"learning",
       "Learning",
       "学习",
       {{"graduation", "🎓", "education school university course 教育 学校 大学 课程"},
        {"science", "🔬", "science research lab 科学 研究 实验"},
        {"globe", "🌍", "world language geography global 世界 语言 地理"},
        {"brain", "🧠", "brain knowledge psychology mind 大脑 知识 心理"},
        {"abacus", "🧮", "math numbers calculation 数学 数字 计算"},
        {"puzzle", "🧩", "puzzle problem solving 谜题 解题"},
        {"rocket", "🚀", "startup launch space 创业 发布 太空"},
        {"robot", "🤖", "ai robot machine learning 人工智能 机器人 机器学习"}}},
      {"symbols",
       "Symbols",
       "符号",
       {{"star", "⭐", "star favorite best 星 收藏 最佳"},
        {"fire", "🔥", "hot trending popular 热门 流行"},
        {"check", "✅", "done finished complete 完成"},
        {"question", "❓", "question ask faq 问题 提问"},
        {"warning", "⚠️", "warning attention caution 警告 注意"},
        {"lock", "🔒", "private secret lock 私密 锁"},
        {"sparkles", "✨", "new shiny special 新 特别"},
        {"inbox", "📥", "inbox collect incoming 收件箱 收集"}}},
  };
  return kClasses;
}

// Every icon is sent with type 1, adaptive false, and its emoji as content.
nlohmann::json iconJson(const Icon& icon) {
  return {{"id", icon.id}, {"type", 1}, {"content", icon.emoji}, {"adaptive", false}};
}

// Whether `word` stands in `text` as a whole word, or anywhere when it is not
// ASCII (Chinese runs its words together: "读书笔记" holds "读书").
bool holds(std::string_view text, std::string_view word) {
  // Only an all-ASCII word gets the word-boundary test; a word with any non-ASCII byte matches at
  // its first occurrence.
  const bool ascii = std::ranges::all_of(word, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  // The search moves on by one byte, so overlapping positions are tried too. For example,
  // holds("notes", "note") finds "note" followed by 's' and returns false, while holds("ai tools",
  // "ai") returns true.
  for (auto at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) {
    if (!ascii) return true;
    const auto end = at + word.size();
    const bool startsWord = at == 0 || !std::isalnum(static_cast<unsigned char>(text[at - 1]));
    const bool endsWord = end == text.size() || !std::isalnum(static_cast<unsigned char>(text[end]));
    if (startsWord && endsWord) return true;
  }
  return false;
}

// A term matches a keyword that contains it, or that it holds as a word.
bool matches(const Icon& icon, const std::string& term) {
  // Keywords are lowercased on every call so that they compare with the already lowercased terms.
  const std::string keywords = ascii::lower(icon.keywords);
  std::size_t start = 0;
  while (start < keywords.size()) {
    std::size_t end = keywords.find(' ', start);
    if (end == std::string::npos) end = keywords.size();
    const std::string_view keyword(keywords.data() + start, end - start);
    // The test works both ways. "boo" matches the keyword "books" because the keyword contains it,
    // and the phrase "my books" matches because it holds "books" as a whole word. This second
    // direction is what lets an unsplit phrase find anything.
    if (keyword.find(term) != std::string_view::npos || holds(term, keyword)) return true;
    start = end + 1;
  }
  return false;
}

// The keyword is lowercased and a space is appended so that the last term is flushed. With split,
// any of space , tab / - _ ends a term, so "Work, Life" gives ["work", "life"]. Without split,
// only spaces end a term, and the terms are joined back into one phrase, so "Work,  Life" gives
// ["work, life"]. An empty keyword gives no terms, and the search then returns an empty list.
std::vector<std::string> searchTerms(const std::string& keyword, bool split) {
  std::vector<std::string> terms;
  std::string current;
  for (char c : ascii::lower(keyword) + " ") {
    const bool separator = c == ' ' || c == ',' || c == '\t' || c == '/' || c == '-' || c == '_';
    if (separator && (split || c == ' ')) {
      if (!current.empty()) terms.push_back(std::move(current));
      current.clear();
    } else {
      current += c;
    }
  }
  if (!split && !terms.empty()) {
    std::string phrase;
    for (const auto& term : terms) phrase += (phrase.empty() ? "" : " ") + term;
    return {phrase};
  }
  return terms;
}

}  // namespace

void registerIcons(http::Router& router, Backend&) {
  // `detail` true adds each class's icons.
  router.get("/icon/class/list", http::Access::Session, [](http::Call& call) -> http::Outcome {
    // Without "detail" each class is sent with only its id and titles.
    const bool detail = call.params.flag("detail").value_or(false);
    if (auto f = call.params.failure()) return std::unexpected(*f);
    auto list = nlohmann::json::array();
    for (const auto& iconClass : iconClasses()) {
      nlohmann::json entry = {{"id", iconClass.id}, {"titleEn", iconClass.titleEn}, {"titleCn", iconClass.titleCn}};
      if (detail) {
        entry["contents"] = nlohmann::json::array();
        for (const auto& icon : iconClass.icons) entry["contents"].push_back(iconJson(icon));
      }
      list.push_back(std::move(entry));
    }
    return http::ok(std::move(list));
  });

  // `split` true matches any word of `keyword`; otherwise the keyword as one phrase.
  router.get("/icon/content/search", http::Access::Session, [](http::Call& call) -> http::Outcome {
    // A missing keyword counts as empty; a keyword is read with a limit of 50.
    const auto keyword = call.params.text("keyword", 50).value_or("");
    const bool split = call.params.flag("split").value_or(false);
    if (auto f = call.params.failure()) return std::unexpected(*f);
    const auto terms = searchTerms(keyword, split);
    auto list = nlohmann::json::array();
    // Results keep the order of classes and icons in the table. Each icon is added at most once,
    // however many terms match it.
    for (const auto& iconClass : iconClasses()) {
      for (const auto& icon : iconClass.icons) {
        if (std::ranges::any_of(terms, [&icon](const std::string& term) { return matches(icon, term); })) {
          list.push_back(iconJson(icon));
        }
      }
    }
    return http::ok(std::move(list));
  });
}

}  // namespace vantu::api
