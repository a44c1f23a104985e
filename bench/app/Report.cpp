/*
 * Turns the samples gathered by the benchmark into the printed report. Small accessors such as
 * at(), wall() and drawnRss() pull one figure out of each sample of a series and hand the values
 * to statsOfValues(), which does the sorting and the quantiles; paired() feeds it ratios instead.
 * printReport() then prints the tables, the ratios, the memory limit and the milestones in a fixed
 * order. Nothing here changes the findings, and a missed target shows only in the text.
 */
#include "Report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace startup {
namespace {

// Application / minimal window, spawn to first screen drawn; with a catalogue ten times as large.
constexpr double TimeTarget = 1.5;
constexpr double ScaledTimeTarget = 2.0;
constexpr double RssTarget = 1.3;  // application / minimal window at that moment, before the catalogue

// A median with its spread: the middle half and the whole range.
struct Stats {
    // The order of these fields matters: statsOfValues() fills them by position.
    double median = 0, q1 = 0, q3 = 0, min = 0, max = 0;
    size_t n = 0;
};

// Takes its own copy because it sorts. No values give all zeros with n = 0, so a milestone that
// was never logged prints as 0.0.
Stats statsOfValues(std::vector<double> values)
{
    if (values.empty())
        return {};
    std::sort(values.begin(), values.end());
    // Linear interpolation between the closest ranks.
    const auto quantile = [&](double q) {
        // For 10, 20, 30, 40 and q = 0.25 the position is 0.75, so the result is 10 + 0.75 * 10 =
        // 17.5; the median sits at 1.5 and gives 25.
        const double at = q * double(values.size() - 1);
        const size_t below = size_t(std::floor(at));
        // Held to the last index, since q = 1 or a single value would otherwise read past the end.
        const size_t above = std::min(below + 1, values.size() - 1);
        return values[below] + (at - double(below)) * (values[above] - values[below]);
    };
    return {quantile(0.5), quantile(0.25), quantile(0.75), values.front(), values.back(), values.size()};
}

// `get` returns an optional; items without a value are left out rather than counted as zero, so n
// can be smaller than the number of items.
template <class Item, class Get>
Stats statsOf(const std::vector<Item> &items, Get get)
{
    std::vector<double> values;
    for (const Item &s : items)
        if (auto v = get(s))
            values.push_back(*v);
    return statsOfValues(std::move(values));
}

// The member pointer chooses between a sample's times and its resident sizes, so one lookup serves
// both.
std::optional<double> valueAt(const Sample &x, const QString &milestone, std::map<QString, double> Sample::*map)
{
    const auto it = (x.*map).find(milestone);
    return it == (x.*map).end() ? std::nullopt : std::optional(it->second);
}

Stats wall(const Series &s)
{
    return statsOf(s.samples, [](const Sample &x) { return std::optional(x.wallMs); });
}

Stats peakRss(const Series &s)
{
    return statsOf(s.samples, [](const Sample &x) { return std::optional(x.peakRssMiB); });
}

Stats at(const Series &s, const QString &milestone)
{
    return statsOf(s.samples, [&](const Sample &x) { return valueAt(x, milestone, &Sample::atMs); });
}

Stats drawnRss(const Series &s)
{
    return statsOf(s.samples, [](const Sample &x) { return valueAt(x, kDrawn, &Sample::rssAtMiB); });
}

// Round by round: the rounds are interleaved, so both samples of a round met the same machine.
Stats paired(const Series &top, const Series &bottom, std::map<QString, double> Sample::*map,
             const QString &milestone = kDrawn)
{
    std::vector<double> ratios;
    // Index i must be the same round in both series, which holds while each timed round adds one
    // sample to every series. A series without samples gives no ratios.
    for (size_t i = 0; i < std::min(top.samples.size(), bottom.samples.size()); ++i) {
        const auto a = valueAt(top.samples[i], milestone, map), b = valueAt(bottom.samples[i], milestone, map);
        // A round that lacks the milestone on either side is dropped. Rounds of 300/200 and
        // 330/300 give 1.5 and 1.1, median 1.3, where dividing the medians would give 1.26.
        if (a && b && *b > 0)
            ratios.push_back(*a / *b);
    }
    return statsOfValues(std::move(ratios));
}

const char *verdict(bool within)
{
    return within ? "within target" : "MISSES target";
}

void printRow(const Series &s, Stats time, Stats rss)
{
    std::printf("  %-40s %7.1f %7.1f %7.1f %7.1f   %7.1f %7.1f\n", qPrintable(s.label), time.median, time.q1, time.q3,
                time.min, rss.median, rss.min);
}

// A target of 0 means the ratio is printed for information, without a verdict. The verdict looks
// at the median alone, and a median equal to the target is within it.
void printRatio(const char *what, Stats r, double target = 0)
{
    std::printf("  %-40s %5.2fx, middle half [%.2f..%.2f], range [%.2f..%.2f]", what, r.median, r.q1, r.q3, r.min, r.max);
    if (target > 0)
        std::printf("; target %.1fx: %s", target, verdict(r.median <= target));
    std::printf("\n");
}

double mib(qint64 bytes)
{
    return double(bytes) / (1024.0 * 1024.0);
}

// The pointers refer into `f`, so the result must not outlive it. The baseline gets a row only
// when it has samples.
std::vector<const Series *> seriesOf(const Findings &f)
{
    std::vector<const Series *> all{&f.minimal, &f.large, &f.empty};
    if (!f.baseline.samples.empty())
        all.push_back(&f.baseline);
    return all;
}

// Takes plain function pointers, so a lambda passed here cannot capture; the column widths have to
// match those in printRow().
void printTable(const Findings &f, const char *timeTitle, const char *rssTitle, Stats (*time)(const Series &),
                Stats (*rss)(const Series &))
{
    std::printf("  %-40s %31s   %15s\n", "", timeTitle, rssTitle);
    std::printf("  %-40s %7s %7s %7s %7s   %7s %7s\n", "", "median", "q1", "q3", "min", "median", "min");
    for (const Series *s : seriesOf(f))
        printRow(*s, time(*s), rss(*s));
}

} // namespace

void printReport(const Findings &f)
{
    const size_t runs = f.large.samples.size();
    std::printf("\nStart-up to the login panel, %s: %zu rounds after %d warm-up, each round running every\n"
                "program once in turn; every program with a QML disk cache of its own, %s\n",
                qPrintable(f.platform), runs, f.warmups,
                f.cold ? "emptied before each run (cold: QML compiled, fontconfig's user cache made)"
                       : "kept from run to run (warm)");
    std::printf("cached catalogue: %d sites, %d users, %d accessories, %d in each other list\n\n", f.shape.sitios,
                f.shape.usuarios, f.shape.accesorios, f.shape.others);
    std::printf("First screen drawn: the application's first swapped frame that shows its login panel (its log's\n"
                "\"First screen drawn\"), the minimal window's first swapped frame; resident size (VmRSS) then.\n");
    printTable(f, "ms, spawn to screen drawn", "RSS MiB, drawn", [](const Series &s) { return at(s, kDrawn); }, drawnRss);

    std::printf("\nRatios to the minimal window, taken round by round (median, then the spread):\n");
    printRatio("start-up, large catalogue", paired(f.large, f.minimal, &Sample::atMs),
               f.scale > 1 ? ScaledTimeTarget : TimeTarget);
    // No target is passed for this ratio or the ones below it; memory is judged further down,
    // against a limit that allows for the catalogue.
    printRatio("start-up, empty data dir", paired(f.empty, f.minimal, &Sample::atMs));
    printRatio("RSS when drawn, large catalogue", paired(f.large, f.minimal, &Sample::rssAtMiB));
    if (!f.baseline.samples.empty()) {
        printRatio("start-up, baseline build", paired(f.baseline, f.minimal, &Sample::atMs));
        printRatio("start-up, this build / baseline build", paired(f.large, f.baseline, &Sample::atMs));
        // A build from before the application's own "First screen drawn" line has only the
        // runner's frame, which both builds log alike.
        printRatio("to the runner's frame, this / baseline", paired(f.large, f.baseline, &Sample::atMs, kRunnerFrame));
    }

    const Stats rm = drawnRss(f.minimal), rl = drawnRss(f.large), re = drawnRss(f.empty);
    // A difference of medians from separate runs, so noise can push it below zero when the
    // catalogue is small.
    const double inMemory = rl.median - re.median;
    const double onDisk = mib(f.cache.listBytes);
    std::printf("\ncatalogue       %d cache files, %.2f MiB on disk (registration %lld bytes more)\n", f.cache.listFiles,
                onDisk, static_cast<long long>(f.cache.registroBytes));
    std::printf("                in memory, estimated as RSS(large) - RSS(empty) when drawn: %.1f MiB (medians)\n",
                inMemory);
    const Stats loadMs = statsOf(f.readBufferLoads, [](const LoadCost &c) { return std::optional(c.ms); });
    const Stats held = statsOf(f.readBufferLoads, [](const LoadCost &c) { return std::optional(c.heldMiB); });
    std::printf("                loaded into a read buffer in this process: %.1f ms median [%.1f..%.1f]; "
                "the lists hold %.1f MiB of heap\n", loadMs.median, loadMs.min, loadMs.max, held.median);
    // A negative estimate is raised to 0 so that it cannot tighten the limit. With medians of 100
    // minimal, 120 empty and 170 large, the catalogue counts 50 and the limit is 130 + 50 = 180,
    // so 170 passes. While the estimate is positive, the verdict therefore amounts to the empty
    // start staying within 1.3 times the minimal window.
    const double limit = RssTarget * rm.median + std::max(inMemory, 0.0);
    std::printf("RSS when drawn  limit %.1fx minimal + catalogue in memory = %.1f MiB; large catalogue %.1f MiB "
                "[%.1f..%.1f]: %s\n", RssTarget, limit, rl.median, rl.min, rl.max, verdict(rl.median <= limit));
    // The same limit with two other measures of the catalogue, for comparison only; the verdict
    // above does not use them.
    std::printf("                (with the lists' heap instead: limit %.1f MiB; with the on-disk size: %.1f MiB)\n",
                RssTarget * rm.median + held.median, RssTarget * rm.median + onDisk);

    std::printf("\nWhole runs, spawn to exit (the screen drawn, then torn down), and the peak resident size:\n");
    printTable(f, "wall ms, spawn to exit", "peak RSS MiB", wall, peakRss);

    std::printf("\nwhere the application's time goes (median ms after spawn):\n");
    std::printf("  %-40s %16s %16s\n", "", "large catalogue", "empty data dir");
    // Each column is a median of its own, so the difference between two rows is not the median
    // duration of that step.
    for (const Milestone &m : f.milestones)
        std::printf("  %-40s %16.1f %16.1f\n", qPrintable(m.name), at(f.large, m.name).median, at(f.empty, m.name).median);
    // Exit is not a milestone in the log; it comes from the launcher's wall time, counted from the
    // same spawn.
    std::printf("  %-40s %16.1f %16.1f\n", "exit", wall(f.large).median, wall(f.empty).median);
    std::printf("\n\"login panel shown\" is the scenario runner's check holding (element shown, its item visible);\n"
                "\"the runner's frame after\" is the first frame swapped after that check in which it still holds\n"
                "(the screens behind the login panel begin to build in it).\n");
    std::printf("load average: %s before, %s after\n", qPrintable(f.loadBefore), qPrintable(f.loadAfter));
}

} // namespace startup
