// Verification codes: stored hashed, single use, 10 minutes of life, a few
// attempts each, and a sending rate per address.
#pragma once

#include <cstdint>
#include <expected>
#include <string>

#include "store/database.h"

namespace vantu::store {

enum class CodePurpose { SignUp = 1, Identity = 2, SignIn = 3, NewAddress = 4 };
enum class CodeError { TooSoon, DailyLimit, Wrong };

inline constexpr std::int64_t kCodeLifeMs = 10 * 60 * 1000;
inline constexpr std::int64_t kCodeIntervalMs = 60 * 1000;
inline constexpr int kCodesPerDay = 10;
inline constexpr int kCodeAttempts = 5;

// Records a new code for the address unless it is being sent too often.
[[nodiscard]] std::expected<void, CodeError> storeCode(Database& db, const std::string& target, CodePurpose purpose,
                                                       const std::string& codeHash);
// Checks the newest live code; `consume` uses it up on success. Wrong guesses
// count against the code, which dies after kCodeAttempts of them.
[[nodiscard]] std::expected<void, CodeError> checkCode(Database& db, const std::string& target, CodePurpose purpose,
                                                       const std::string& codeHash, bool consume);

}  // namespace vantu::store
