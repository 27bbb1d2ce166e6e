// A tool's report reaches its readers whole while other threads log to the same stdout.
#include "log/ConsoleReport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kLoggers = 4;
constexpr int kReports = 2000;

// A line built from many pieces, as a tool's reports are.
void WriteReport()
{
    ConsoleReport out;
    out << "opened";
    for (int piece = 0; piece < 20; ++piece)
        out << " " << piece;
    out << " by report\n";
}

} // namespace

// The loggers write whole lines, as the log does; the last report is written after every logger has
// written at least one line, so the two kinds meet on any machine.
TEST(ConsoleReport, ALineBuiltInPiecesStaysWholeBesideThreadsThatLog)
{
    std::ostringstream expected;
    expected << "opened";
    for (int piece = 0; piece < 20; ++piece)
        expected << " " << piece;
    expected << " by report";

    testing::internal::CaptureStdout();
    std::atomic<bool> stop{false};
    std::atomic<int> started{0};
    std::vector<std::thread> loggers;
    for (int i = 0; i < kLoggers; ++i) {
        loggers.emplace_back([&stop, &started, i] {
            const std::string line = "| log line of thread " + std::to_string(i) + " |\n";
            bool counted = false;
            while (!stop.load()) {
                std::cout << line;
                std::cout.flush();
                if (!counted) {
                    started.fetch_add(1);
                    counted = true;
                }
            }
        });
    }
    for (int i = 0; i < kReports || started.load() < kLoggers; ++i)
        WriteReport();
    WriteReport();
    stop.store(true);
    for (std::thread& logger : loggers)
        logger.join();
    const std::string output = testing::internal::GetCapturedStdout();

    int whole = 0;
    int broken = 0;
    std::string firstBroken;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        if (line == expected.str()) {
            ++whole;
        } else if (line.rfind("| log line of thread ", 0) != 0 || line.back() != '|' ||
                   line.find("opened") != std::string::npos) {
            if (broken++ == 0)
                firstBroken = line;
        }
    }
    EXPECT_EQ(broken, 0) << "a line that is neither a whole report nor a whole log line: " << firstBroken;
    EXPECT_GE(whole, kReports + 1);
}
