// Web addresses of a page made absolute against the page's own address.
#pragma once

#include <string>
#include <string_view>

namespace vantu::parse {

// `reference` resolved against `base`; empty when either cannot be parsed.
// Fragment-only references stay as they are.
[[nodiscard]] std::string absoluteUrl(const std::string& base, std::string_view reference);
// The address relative references of a page resolve against: its <base href>
// when that is an http(s) address, else the page's own.
[[nodiscard]] std::string baseAddress(const std::string& pageUrl, std::string_view baseHref);
// Only http(s), mailto and in-page fragments are addresses a cleaned article may link to.
[[nodiscard]] bool isSafeLink(std::string_view address);
// The lower-case host of an absolute address; empty when it has none.
[[nodiscard]] std::string hostOf(const std::string& address);

}  // namespace vantu::parse
