/*
 * Builds a single-file HTML copy of a fetched page. The page is parsed, its <base> folded into one
 * resolving address, lazy images resolved, <noscript> fallbacks turned into live markup and
 * dangerous elements removed. Every remaining element is then scrubbed of script-bearing
 * attributes and has its addresses made absolute. Stylesheets, CSS url() references and images are
 * inlined as data: addresses through one Inliner, whose resource count and byte total are shared
 * by every fetch of the snapshot. Finally <head> gets a UTF-8 declaration and the tree is
 * serialized behind a doctype.
 */
#include "parse/snapshot.h"

#include <algorithm>
#include <array>

#include "files/signer.h"
#include "parse/address.h"
#include "parse/dom.h"
#include "parse/lazy_images.h"
#include "text/ascii.h"

namespace vantu::parse {
namespace {

using namespace std::string_view_literals;

// Removed with their whole subtrees; this runs after the <noscript> unwrapping, so such elements
// inside fallbacks go too, and <base> goes once its address has been read.
constexpr std::array kRemoved = {"script"sv, "iframe"sv, "frame"sv, "frameset"sv, "object"sv,
                                 "embed"sv,  "applet"sv, "base"sv,  "portal"sv,   "template"sv};

// Whitespace and control characters are stripped before lowercasing, so " Java\tScript:x" is
// caught as "javascript:". Only data: images and fonts pass; "data:text/html,..." counts as
// unsafe, and relative addresses do not.
bool isUnsafeAddress(std::string_view value) {
  std::string text;
  for (char c : value) {
    if (!std::isspace(static_cast<unsigned char>(c)) && static_cast<unsigned char>(c) >= 0x20) text += c;
  }
  text = ascii::lower(text);
  return text.starts_with("javascript:") || text.starts_with("vbscript:") ||
         (text.starts_with("data:") && !text.starts_with("data:image/") && !text.starts_with("data:font/"));
}

class Inliner {
 public:
  // Holds references only, so the loader and limits must outlive the Inliner; in buildSnapshot it
  // lives for one call.
  Inliner(const ResourceLoader& load, const SnapshotLimits& limits) : load_(load), limits_(limits) {}

  // The resource as a data: address, or nullopt when over a cap or not loadable.
  std::optional<std::string> dataUrl(const std::string& address, std::string_view wantedPrefix) {
    // fetch adds the bytes to the running total before the MIME check here, so a rejected resource
    // still uses up budget. An empty prefix accepts any MIME type.
    auto resource = fetch(address);
    if (!resource || !resource->mime.starts_with(wantedPrefix)) return std::nullopt;
    return "data:" + resource->mime + ";base64," + files::base64(resource->bytes);
  }

  std::optional<Resource> fetch(const std::string& address) {
    // Relative and data: addresses are refused without using a slot; callers resolve addresses
    // first.
    if (!address.starts_with("http://") && !address.starts_with("https://")) return std::nullopt;
    if (count_ >= limits_.maxResources || total_ >= limits_.maxInlinedBytes) return std::nullopt;
    // The slot is taken before loading, so failed and oversized loads still count toward
    // maxResources.
    ++count_;
    auto resource = load_(address);
    // With 15 MiB already inlined, a 1.5 MiB resource gives 16.5 MiB, which is over the default 16
    // MiB total, so it is refused and adds nothing to total_.
    if (!resource || resource->bytes.size() > limits_.maxResourceBytes ||
        total_ + resource->bytes.size() > limits_.maxInlinedBytes) {
      return std::nullopt;
    }
    total_ += resource->bytes.size();
    return resource;
  }

  // url(...) references in CSS: images and fonts inlined, the rest absolute.
  std::string rewriteCss(std::string_view css, const std::string& base) {
    std::string out;
    // Matches "url(" in any case, while the text is cut from the original; this relies on the
    // lowered copy keeping every byte in its place.
    const std::string low = ascii::lower(std::string(css));
    std::size_t at = 0;
    while (true) {
      const auto found = low.find("url(", at);
      if (found == std::string::npos) break;
      const std::size_t open = found + 4;
      const auto close = css.find(')', open);
      if (close == std::string_view::npos) break;
      std::string_view inside = css.substr(open, close - open);
      // Trims spaces and quotes at both ends, so url( "a.png" ) yields a.png.
      while (!inside.empty() && (inside.front() == ' ' || inside.front() == '"' || inside.front() == '\''))
        inside.remove_prefix(1);
      while (!inside.empty() && (inside.back() == ' ' || inside.back() == '"' || inside.back() == '\''))
        inside.remove_suffix(1);
      std::string replacement(inside);
      if (isUnsafeAddress(inside)) {
        replacement.clear();
      } else if (!inside.starts_with("data:")) {
        // Resolved against `base`, which is the stylesheet's own address for linked sheets and the
        // page address otherwise. If it cannot be inlined, it stays absolute only when it is
        // http(s); anything else becomes empty.
        const std::string absolute = absoluteUrl(base, inside);
        auto inlined = dataUrl(absolute, "");
        replacement = inlined ? *inlined : absolute.starts_with("http") ? absolute : "";
      }
      // The text up to and including "url(" is copied unchanged, and the reference is always
      // rewritten in double quotes.
      out += css.substr(at, open - at);
      out += "\"" + replacement + "\"";
      out += ')';
      at = close + 1;
    }
    out += css.substr(at);
    // Inside <style> nothing may close the element early.
    std::string safe;
    // Each "</" becomes "<\/"; CSS reads the escaped slash as a plain slash, but the HTML parser
    // no longer sees a closing tag.
    for (std::size_t i = 0; i < out.size(); ++i) {
      safe += out[i];
      if (out[i] == '<' && i + 1 < out.size() && out[i + 1] == '/') safe += '\\';
    }
    return safe;
  }

 private:
  const ResourceLoader& load_;
  const SnapshotLimits& limits_;
  // Shared by all stylesheet, CSS and image fetches of one snapshot, so the caps apply to the copy
  // as a whole.
  int count_ = 0;
  std::size_t total_ = 0;
};

// Rebuilds the attribute list, dropping event handlers and attributes that embed documents or send
// requests. Address attributes holding script or non-image data are dropped entirely, and the rest
// are made absolute, because the copy has no <base>.
void scrubAttributes(Node& element, const std::string& url) {
  std::vector<std::pair<std::string, std::string>> kept;
  for (auto& [name, value] : element.attributes) {
    if (name.starts_with("on") || name == "srcdoc" || name == "formaction" || name == "action" || name == "ping" ||
        name == "integrity" || name == "nonce") {
      continue;
    }
    if (name == "href" || name == "src" || name == "poster" || name == "xlink:href" || name == "background" ||
        name == "data") {
      if (isUnsafeAddress(value)) continue;
      // Fragment-only links such as "#notes" are kept as they are so that they still point within
      // the copy.
      if (!value.starts_with("data:") && !value.starts_with('#')) value = absoluteUrl(url, value);
    }
    // Dropped after the address checks; only the src value survives.
    if (name == "srcset") continue;  // the chosen source is in src
    kept.emplace_back(std::move(name), std::move(value));
  }
  element.attributes = std::move(kept);
}

// Makes sure <head> begins by declaring UTF-8, the encoding the copy is written in.
void declareUtf8(Node& document) {
  Node* head = firstByTag(document, "head");
  if (!head) return;
  for (Node* meta : elementsByTag(*head, "meta")) {
    if (meta->attribute("charset") || ascii::lower(meta->attr("http-equiv")) == "content-type" ||
        ascii::lower(meta->attr("http-equiv")) == "refresh" ||
        ascii::lower(meta->attr("http-equiv")) == "content-security-policy") {
      meta->detach();
    }
  }
  auto charset = makeElement("meta");
  charset->setAttribute("charset", "utf-8");
  // The parent is set by hand because the node is inserted into children directly rather than
  // appended.
  charset->parent = head;
  head->children.insert(head->children.begin(), std::move(charset));
}

}  // namespace

std::string buildSnapshot(std::string_view html, const std::string& pageUrl, const ResourceLoader& load,
                          const SnapshotLimits& limits) {
  auto document = parseDocument(html);
  // The copy has no <base>: every address is made absolute against it instead.
  Node* base = firstByTag(*document, "base");
  // The <base> href is resolved against the page address, and that result serves as the resolving
  // address for the rest of the copy.
  const std::string url = base ? baseAddress(pageUrl, base->attr("href")) : pageUrl;
  // This runs before attributes are scrubbed, so any src it sets is later made absolute and
  // inlined.
  resolveLazyImages(*document, url);
  // Without scripts the page's <noscript> fallbacks are what a reader should see.
  for (Node* noscript : elementsByTag(*document, "noscript")) {
    if (!noscript->parent) continue;
    std::string markup;
    // Text children go in as raw text and element children are re-serialized. The result is parsed
    // again, so the fallback becomes real elements inside a <span>.
    for (const auto& child : noscript->children) markup += child->isElement() ? outerHtml(*child) : child->text;
    auto fragment = parseFragment(markup);
    auto replacement = makeElement("span");
    // Children are reparented before they are moved, so that no child keeps pointing at the
    // fragment.
    for (auto& child : fragment->children) child->parent = replacement.get();
    replacement->children = std::move(fragment->children);
    fragment->children.clear();
    // replaceWith hands back the removed <noscript>, which is emptied.
    noscript->replaceWith(std::move(replacement))->children.clear();
  }
  for (const auto tag : kRemoved) {
    for (Node* node : elementsByTag(*document, tag)) {
      if (node->parent) node->detach();
    }
  }
  Inliner inliner(load, limits);
  std::vector<Node*> elements;
  // Pointers are collected first because the loop below replaces and detaches nodes; the document
  // node itself is left out.
  walk(*document, [&](Node& node) {
    if (node.isElement() && &node != document.get()) elements.push_back(&node);
    return true;
  });
  for (Node* element : elements) {
    if (!element->parent) continue;
    // Scrubbing comes first, so that href and src are already absolute when the Inliner, which
    // takes only http(s), fetches them.
    scrubAttributes(*element, url);
    if (element->is("link")) {
      const std::string rel = ascii::lower(element->attr("rel"));
      const std::string href = element->attr("href");
      // Substring match, so "alternate stylesheet" counts as a stylesheet too.
      if (rel.find("stylesheet") != std::string::npos) {
        auto sheet = inliner.fetch(href);
        // If the sheet fails to load or has another MIME type, the link falls through to the rel
        // check below and is removed.
        if (sheet && (sheet->mime == "text/css" || sheet->mime.empty())) {
          auto style = makeElement("style");
          // url() references inside the sheet resolve against the sheet's own address. The new
          // <style> is not in `elements`, so it is not visited again.
          style->append(makeText(inliner.rewriteCss(sheet->bytes, href)));
          element->replaceWith(std::move(style));
          continue;
        }
      }
      // Preloads, manifests and the like would only reach out to the site.
      if (rel.find("icon") == std::string::npos && rel.find("canonical") == std::string::npos) element->detach();
      continue;
    }
    if (element->is("style")) {
      std::string css;
      // All text children are joined into one string and replaced by a single rewritten text node,
      // resolved against the page address.
      for (const auto& child : element->children) css += child->text;
      element->children.clear();
      element->append(makeText(inliner.rewriteCss(css, url)));
      continue;
    }
    if (element->is("img") || (element->is("input") && ascii::lower(element->attr("type")) == "image")) {
      // Only image/ types are inlined; otherwise src keeps its absolute address.
      if (auto inlined = inliner.dataUrl(element->attr("src"), "image/")) element->setAttribute("src", *inlined);
      continue;
    }
    if (const auto* style = element->attribute("style"); style && style->find("url(") != std::string::npos) {
      element->setAttribute("style", inliner.rewriteCss(*style, url));
    }
  }
  // Runs after the loop, so the new meta is never scrubbed.
  declareUtf8(*document);
  Node* root = firstByTag(*document, "html");
  // Without an <html> element, the document's inner markup is used instead.
  return "<!DOCTYPE html>\n" + (root ? outerHtml(*root) : innerHtml(*document));
}

}  // namespace vantu::parse
