#include "Report.h"

#include <algorithm>
#include <cstdio>

namespace startup {
namespace {

constexpr double TimeTarget = 1.5; // application / minimal window, spawn to first screen drawn
constexpr double RssTarget = 1.3;  // application / minimal window at that moment, before the catalogue

struct Stats {
    double median = 0, min = 0, max = 0;
};

template <class Item, class Get>
Stats statsOf(const std::vector<Item> &items, Get get)
{
    std::vector<double> values;
    for (const Item &s : items)
        if (auto v = get(s))
            values.push_back(*v);
    if (values.empty())
        return {};
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return {median, values.front(), values.back()};
}

Stats wall(const Series &s)
{
    return statsOf(s.samples, [](const Sample &x) { return std::optional(x.wallMs); });
}

Stats peakRss(const Series &s)
{
    return statsOf(s.samples, [](const Sample &x) { return std::optional(x.peakRssMiB); });
}

Stats fromMap(const Series &s, const QString &milestone, std::map<QString, double> Sample::*map)
{
    return statsOf(s.samples, [&](const Sample &x) -> std::optional<double> {
        const auto it = (x.*map).find(milestone);
        return it == (x.*map).end() ? std::nullopt : std::optional(it->second);
    });
}

Stats at(const Series &s, const QString &milestone)
{
    return fromMap(s, milestone, &Sample::atMs);
}

Stats drawnRss(const Series &s)
{
    return fromMap(s, kDrawn, &Sample::rssAtMiB);
}

const char *verdict(bool within)
{
    return within ? "within target" : "MISSES target";
}

void printRow(const Series &s, Stats time, Stats rss)
{
    std::printf("  %-36s %8.1f %8.1f %8.1f   %8.1f %8.1f\n", qPrintable(s.label), time.median, time.min, time.max,
                rss.median, rss.min);
}

double mib(qint64 bytes)
{
    return double(bytes) / (1024.0 * 1024.0);
}

void printTable(const Findings &f, const char *timeTitle, const char *rssTitle, Stats (*time)(const Series &),
                Stats (*rss)(const Series &))
{
    std::printf("  %-36s %26s   %17s\n", "", timeTitle, rssTitle);
    std::printf("  %-36s %8s %8s %8s   %8s %8s\n", "", "median", "min", "max", "median", "min");
    for (const Series *s : {&f.minimal, &f.large, &f.empty})
        printRow(*s, time(*s), rss(*s));
}

} // namespace

void printReport(const Findings &f)
{
    const size_t runs = f.large.samples.size();
    std::printf("\nStart-up to the login panel, offscreen: %zu runs of each after %d warm-up, interleaved\n", runs,
                f.warmups);
    std::printf("cached catalogue: %d sites, %d users, %d accessories, %d in each other list\n\n", f.shape.sitios,
                f.shape.usuarios, f.shape.accesorios, f.shape.others);
    std::printf("First screen drawn: the application's login panel in a swapped frame, the minimal window's\n"
                "first swapped frame; resident size (VmRSS) at that moment.\n");
    printTable(f, "ms, spawn to screen drawn", "RSS MiB when drawn", [](const Series &s) { return at(s, kDrawn); },
               drawnRss);

    const Stats tm = at(f.minimal, kDrawn), tl = at(f.large, kDrawn), te = at(f.empty, kDrawn);
    const double timeRatio = tl.median / tm.median;
    std::printf("\nstart-up time   large catalogue / minimal window: %.2fx (medians), %.2fx (minima); "
                "target %.1fx: %s\n", timeRatio, tl.min / tm.min, TimeTarget, verdict(timeRatio <= TimeTarget));
    std::printf("                empty data dir / minimal window:  %.2fx (medians)\n", te.median / tm.median);

    const Stats rm = drawnRss(f.minimal), rl = drawnRss(f.large), re = drawnRss(f.empty);
    const double inMemory = rl.median - re.median;
    const double onDisk = mib(f.cache.listBytes);
    std::printf("catalogue       %d cache files, %.2f MiB on disk (registration %lld bytes more)\n", f.cache.listFiles,
                onDisk, static_cast<long long>(f.cache.registroBytes));
    std::printf("                in memory, estimated as RSS(large) - RSS(empty) when drawn: %.1f MiB (medians)\n",
                inMemory);
    const Stats loadMs = statsOf(f.readBufferLoads, [](const LoadCost &c) { return std::optional(c.ms); });
    const Stats held = statsOf(f.readBufferLoads, [](const LoadCost &c) { return std::optional(c.heldMiB); });
    std::printf("                loaded into a read buffer in this process: %.1f ms median, %.1f ms min; "
                "the lists hold %.1f MiB of heap\n", loadMs.median, loadMs.min, held.median);
    const double limit = RssTarget * rm.median + std::max(inMemory, 0.0);
    std::printf("RSS when drawn  large catalogue / minimal window: %.2fx; empty data dir / minimal: %.2fx\n",
                rl.median / rm.median, re.median / rm.median);
    std::printf("                limit %.1fx minimal + catalogue in memory = %.1f MiB; large catalogue %.1f MiB: %s\n",
                RssTarget, limit, rl.median, verdict(rl.median <= limit));
    std::printf("                (with the lists' heap instead: limit %.1f MiB; with the on-disk size: %.1f MiB)\n",
                RssTarget * rm.median + held.median, RssTarget * rm.median + onDisk);

    std::printf("\nWhole runs, spawn to exit (the screen drawn, then torn down), and the peak resident size:\n");
    printTable(f, "wall ms, spawn to exit", "peak RSS MiB", wall, peakRss);
    const Stats wm = wall(f.minimal), wl = wall(f.large), pm = peakRss(f.minimal), pl = peakRss(f.large);
    std::printf("  large catalogue / minimal window: %.2fx wall (medians), %.2fx peak RSS\n", wl.median / wm.median,
                pl.median / pm.median);

    std::printf("\nwhere the application's time goes (median ms after spawn):\n");
    std::printf("  %-36s %16s %16s\n", "", "large catalogue", "empty data dir");
    for (const Milestone &m : f.milestones)
        std::printf("  %-36s %16.1f %16.1f\n", qPrintable(m.name), at(f.large, m.name).median, at(f.empty, m.name).median);
    std::printf("  %-36s %16.1f %16.1f\n", "exit", wl.median, wall(f.empty).median);
    std::printf("\n\"login panel shown\" is the scenario runner's check holding (element shown, its item visible);\n"
                "\"drawn\" is the first frame swapped after it in which it still holds.\n");
}

} // namespace startup
