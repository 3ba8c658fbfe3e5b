/*
 * Keeps the signed-out flag as the existence of one file: set() writes it, clear() deletes it,
 * isSet() checks it.
 */
#include "app/signed_out_flag.h"

#include <fstream>
#include <system_error>

namespace vantu::shell {

bool SignedOutFlag::isSet() const {
  std::error_code ec;
  // An error while checking counts as not signed out.
  return std::filesystem::exists(file_, ec);
}

bool SignedOutFlag::set() const {
  std::error_code ec;
  std::filesystem::create_directories(file_.parent_path(), ec);
  std::ofstream out(file_, std::ios::trunc);
  return static_cast<bool>(out << "signed out\n");
}

bool SignedOutFlag::clear() const {
  std::error_code ec;
  std::filesystem::remove(file_, ec);
  return !ec;
}

}  // namespace vantu::shell
