/*
 * Installs a default spdlog logger that writes to stderr and, when the folder can be created, also
 * to a rotating log file.
 */
#include "app/logging.h"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <string>
#include <vector>

namespace vantu::shell {

void initLogging(const std::filesystem::path& dir) {
  std::vector<spdlog::sink_ptr> sinks{std::make_shared<spdlog::sinks::stderr_color_sink_mt>()};
  std::string fileError;
  try {
    std::filesystem::create_directories(dir);
    // Each file grows to 1 MiB before rotating, and three rotated files are kept beside the
    // current one.
    sinks.push_back(
        std::make_shared<spdlog::sinks::rotating_file_sink_mt>((dir / "vantu-desktop.log").string(), 1024 * 1024, 3));
  } catch (const std::exception& e) {
    fileError = e.what();
  }
  auto logger = std::make_shared<spdlog::logger>("vantu", sinks.begin(), sinks.end());
  logger->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%P] [%l] %v");
  // Every message at info level or above is flushed at once, so the file is current whenever the
  // process ends.
  logger->flush_on(spdlog::level::info);
  spdlog::set_default_logger(logger);
  // Logged only after the new logger is installed, so the warning reaches stderr.
  if (!fileError.empty()) spdlog::warn("Logging to stderr only: {}", fileError);
}

}  // namespace vantu::shell
