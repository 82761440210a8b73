#pragma once
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

// The parameter set a custom analytics event may carry: names to texts, numbers or any JSON.
using AnalyticsParams = std::map<std::string, nlohmann::json>;

}  // namespace engine
