/*
 * Checks that a reset returns two process-wide clients, Analytics and RemoteConfig, to their
 * default files in the data directory. A Leftover pairs a step that changes a client with a
 * predicate that holds once the change is gone, and the suite hands each pair to
 * ExpectResetClears.
 */
#include <gtest/gtest.h>

#include "engine/publisher/Analytics.h"
#include "engine/publisher/RemoteConfig.h"
#include "engine/services/DataDirectory.h"
#include "tests/support/Leftover.h"
#include "tests/support/TextFile.h"

namespace engine {
namespace {

class PublisherReset : public ::testing::TestWithParam<Leftover> {};

TEST_P(PublisherReset, PutsTheSharedClientsBackAsAtStartUp) {
    ExpectResetClears(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Clients, PublisherReset,
    ::testing::Values(
        Leftover{"AnalyticsFile",
                 [](const std::filesystem::path& folder) {
                     Analytics::Instance().Configure(folder / "events.jsonl");
                 },
                 [] { return Analytics::Instance().File() == DataDirectory::Path() / "analytics.jsonl"; }},
        Leftover{"RemoteConfigValues",
                 [](const std::filesystem::path& folder) {
                     TextFile::Write(folder / "remote.json", R"({"levelSystemActive": "true"})");
                     RemoteConfig::Instance().Configure(folder / "remote.json");
                     // Configure alone only names the file; the values are loaded here, so without
                     // this call there would be no value for the reset to clear.
                     RemoteConfig::Instance().Refresh();
                 },
                 [] {
                     // Both halves matter, since a reset could restore the path yet keep loaded
                     // values.
                     return !RemoteConfig::Instance().Has("levelSystemActive") &&
                            RemoteConfig::Instance().File() == DataDirectory::Path() / "remote-config.json";
                 }}),
    [](const ::testing::TestParamInfo<Leftover>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace engine
