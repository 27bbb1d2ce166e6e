#include "log/PerfLoggerConf.h"
#include "ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using Ondrel::PerfLoggerConf;
using Values = std::map<std::string, std::string>;

struct Loaded {
    PerfLoggerConf conf;
    std::string errors;
};

Loaded Load(const Values& values)
{
    Loaded loaded;
    std::ostringstream errors;
    loaded.conf.Load(
        [&values](const std::string& key) -> std::optional<std::string> {
            const auto found = values.find(key);
            return found == values.end() ? std::nullopt : std::optional<std::string>(found->second);
        },
        errors);
    loaded.errors = errors.str();
    return loaded;
}

// Every error is one line that starts with "PerfLogger error: ".
void ExpectErrorLines(const std::string& errors, const std::string& expected)
{
    EXPECT_EQ(errors, expected);
    std::istringstream lines(errors);
    for (std::string line; std::getline(lines, line);)
        EXPECT_EQ(line.rfind("PerfLogger error: ", 0), 0u) << line;
}

TEST(PerfLoggerSettingsTest, OnlyExactlyOneEnables)
{
    for (const auto& [value, enabled] : std::vector<std::pair<std::string, bool>>{
             {"1", true}, {"1 ", false}, {"true", false}, {"", false}, {"0", false}})
        EXPECT_EQ(Load({{"PERF_LOGGER", value}}).conf.enabled, enabled) << '"' << value << '"';
    const Loaded defaults = Load({});
    EXPECT_FALSE(defaults.conf.enabled);
    EXPECT_TRUE(defaults.conf.colour);
    EXPECT_EQ(defaults.conf.histogram.bars, 10);
    EXPECT_EQ(defaults.conf.histogram.maximumDuration, 1000000);
    EXPECT_FALSE(Load({{"PERF_LOGGER_COLOR", "0"}}).conf.colour);
    EXPECT_TRUE(Load({{"PERF_LOGGER_COLOR", "no"}}).conf.colour);
}

TEST(PerfLoggerSettingsTest, EnvironmentHidesTheFileEvenWhenEmpty)
{
    const Values file = {{"PERF_LOGGER", "1"}};
    struct Case {
        std::optional<std::string> environment;
        bool enabled;
    };
    for (const Case& c : std::vector<Case>{{std::nullopt, true}, {"0", false}, {"", false}, {"1", true}}) {
        ScopedEnvironment variable("PERF_LOGGER", c.environment);
        PerfLoggerConf conf;
        std::ostringstream errors;
        conf.Load(PerfLoggerConf::EnvironmentThenFile(file), errors);
        EXPECT_EQ(conf.enabled, c.enabled) << c.environment.value_or("<unset>");
    }
}

TEST(PerfLoggerSettingsTest, ConfigurationFileLines)
{
    std::istringstream file("# PERF_LOGGER 0\n"
                            "// PERF_HISTO x\n"
                            "  PERF_LOGGER\t 1   # on\r\n"
                            "PERF_HISTO \"dsp # all/of it\" trailing\n"
                            "PERF_HISTO_MIN 10us/2\n"
                            "PERF_HISTO_MAX dsp#x\n"
                            "PERF_HISTO_MAX 2ms\n"
                            "PERF_HISTO_CHARSET \"Ascii\n"
                            "PERF_ value\n"
                            "LOG_LEVEL common debug\n");
    const Values values = PerfLoggerConf::ReadPerfSettings(file);
    EXPECT_EQ(values, (Values{{"PERF_LOGGER", "1"},
                              {"PERF_HISTO", "dsp # all/of it"},
                              {"PERF_HISTO_MIN", "10us"},
                              {"PERF_HISTO_MAX", "2ms"},
                              {"PERF_HISTO_CHARSET", "Ascii"},
                              {"PERF_", "value"}}));
    std::istringstream unquoted("PERF_HISTO dsp#x\n");
    EXPECT_EQ(PerfLoggerConf::ReadPerfSettings(unquoted).at("PERF_HISTO"), "dsp");
}

TEST(PerfLoggerSettingsTest, HistogramBoundsAndTheirErrors)
{
    const std::string unitsError =
        "PerfLogger error: PERF_HISTO_MIN and PERF_HISTO_MAX must have one of these units: %, ns, us, ms, s.\n";
    struct Case {
        std::string minimum, maximum;
        int64_t minimumNs, maximumNs;
        float minimumFraction, maximumFraction;
        std::string errors;
    };
    const std::vector<Case> cases = {
        {"10us", "2ms", 10000, 2000000, 0.0f, 1.0f, ""},
        {"1.5ms", "1s", 1000000, 1000000000, 0.0f, 1.0f, ""},
        {"10 us", "900ns", 0, 900, 0.0f, 1.0f, unitsError},
        {"0%", "50%", 0, 1000000, 0.0f, 0.5f, ""},
        {"0%", "2ms", 0, 1000000, 0.0f, 1.0f, "PerfLogger error: PERF_HISTO_MIN and PERF_HISTO_MAX must have the same unit.\n"},
        {"10us", "50%", 10000, 1000000, 0.0f, 1.0f, unitsError},
        {"1e19ns", "1e10s", 0, 1000000, 0.0f, 1.0f,
         "PerfLogger error: 1e+19ns is too big for a measure duration.\n"
         "PerfLogger error: 1e+10s is too big for a measure duration.\n"},
        {"", "2ms", 0, 1000000, 0.0f, 1.0f,
         "PerfLogger error: PERF_HISTO_MIN and PERF_HISTO_MAX are required if PERF_HISTO is not empty.\n"},
    };
    for (const Case& c : cases) {
        const Loaded loaded = Load({{"PERF_HISTO", "dsp"}, {"PERF_HISTO_MIN", c.minimum}, {"PERF_HISTO_MAX", c.maximum}});
        const auto& histogram = loaded.conf.histogram;
        EXPECT_EQ(histogram.minimumDuration, c.minimumNs) << c.minimum;
        EXPECT_EQ(histogram.maximumDuration, c.maximumNs) << c.maximum;
        EXPECT_FLOAT_EQ(histogram.minimumFraction, c.minimumFraction) << c.minimum;
        EXPECT_FLOAT_EQ(histogram.maximumFraction, c.maximumFraction) << c.maximum;
        ExpectErrorLines(loaded.errors, c.errors);
    }
    // Without a histogram measure the bounds are not read at all.
    EXPECT_EQ(Load({{"PERF_HISTO_MIN", "10us"}}).conf.histogram.minimumDuration, 0);
}

TEST(PerfLoggerSettingsTest, BarsHeightAndCharset)
{
    struct Case {
        std::string bars, height, charset;
        int32_t expectedBars, expectedHeight, expectedCharset;
        std::string errors;
    };
    const std::vector<Case> cases = {
        {"", "", "", 10, 4, 0, ""},
        {"5x", "7", "Shaded", 5, 7, 1, ""},
        {"0", "0", "Ascii", 1, 1, 2, ""},       // clamped: at least one bar, one row
        {"50", "-3", "FillBlock", 20, 1, 0, ""}, // the histogram holds 20 bars
        {"abc", "2", "Dots", 1, 2, 0, "PerfLogger error: unknown PERF_HISTO_CHARSET : Dots\n"},
    };
    for (const Case& c : cases) {
        const Loaded loaded = Load({{"PERF_HISTO", "dsp"},
                                    {"PERF_HISTO_NB_BARS", c.bars},
                                    {"PERF_HISTO_HEIGHT", c.height},
                                    {"PERF_HISTO_CHARSET", c.charset},
                                    {"PERF_HISTO_MIN", "0ns"},
                                    {"PERF_HISTO_MAX", "1ms"}});
        EXPECT_EQ(loaded.conf.histogram.bars, c.expectedBars) << c.bars;
        EXPECT_EQ(loaded.conf.histogram.height, c.expectedHeight) << c.height;
        EXPECT_EQ(loaded.conf.histogram.charset, c.expectedCharset) << c.charset;
        ExpectErrorLines(loaded.errors, c.errors);
    }
}

} // namespace
