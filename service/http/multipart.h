// multipart/form-data bodies, read whole: the transport has already bounded their size.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include <httplib.h>

namespace vantu::http {

// The parts of `body` under the boundary named in `contentType`; nullopt when the
// type names none or the body is not a complete multipart form.
[[nodiscard]] std::optional<std::vector<httplib::MultipartFormData>> parseMultipart(std::string_view contentType,
                                                                                    std::string_view body);

}  // namespace vantu::http
