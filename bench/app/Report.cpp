#include "Report.h"

#include <algorithm>
#include <cstdio>

namespace startup {
namespace {

constexpr double TimeTarget = 1.5; // application / minimal window, wall time
constexpr double RssTarget = 1.3;  // application / minimal window, before the catalogue's own size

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

Stats rss(const Series &s)
{
    return statsOf(s.samples, [](const Sample &x) { return std::optional(x.peakRssMiB); });
}

Stats at(const Series &s, const QString &milestone)
{
    return statsOf(s.samples, [&](const Sample &x) -> std::optional<double> {
        const auto it = x.atMs.find(milestone);
        return it == x.atMs.end() ? std::nullopt : std::optional(it->second);
    });
}

const char *verdict(bool within)
{
    return within ? "within target" : "MISSES target";
}

void printRow(const Series &s)
{
    const Stats w = wall(s), r = rss(s);
    std::printf("  %-36s %8.1f %8.1f %8.1f   %8.1f %8.1f\n", qPrintable(s.label), w.median, w.min, w.max,
                r.median, r.min);
}

double mib(qint64 bytes)
{
    return double(bytes) / (1024.0 * 1024.0);
}

} // namespace

void printReport(const Findings &f)
{
    const size_t runs = f.large.samples.size();
    std::printf("\nStart-up to the login panel, offscreen: %zu runs of each after %d warm-up, interleaved\n", runs,
                f.warmups);
    std::printf("cached catalogue: %d sites, %d users, %d accessories, %d in each other list\n\n", f.shape.sitios,
                f.shape.usuarios, f.shape.accesorios, f.shape.others);
    std::printf("  %-36s %26s   %17s\n", "", "wall ms, spawn to exit", "peak RSS MiB");
    std::printf("  %-36s %8s %8s %8s   %8s %8s\n", "", "median", "min", "max", "median", "min");
    printRow(f.minimal);
    printRow(f.large);
    printRow(f.empty);

    const Stats wm = wall(f.minimal), wl = wall(f.large), we = wall(f.empty);
    const Stats rm = rss(f.minimal), rl = rss(f.large), re = rss(f.empty);
    const double timeRatio = wl.median / wm.median;
    std::printf("\nstart-up time   large catalogue / minimal window: %.2fx (medians), %.2fx (minima); "
                "target %.1fx: %s\n", timeRatio, wl.min / wm.min, TimeTarget, verdict(timeRatio <= TimeTarget));
    std::printf("                empty data dir / minimal window:  %.2fx (medians)\n", we.median / wm.median);

    const double inMemory = rl.median - re.median;
    const double onDisk = mib(f.cache.listBytes);
    std::printf("catalogue       %d cache files, %.2f MiB on disk (registration %lld bytes more)\n", f.cache.listFiles,
                onDisk, static_cast<long long>(f.cache.registroBytes));
    std::printf("                in memory, estimated as RSS(large) - RSS(empty): %.1f MiB (medians)\n", inMemory);
    const Stats loadMs = statsOf(f.readBufferLoads, [](const LoadCost &c) { return std::optional(c.ms); });
    const Stats held = statsOf(f.readBufferLoads, [](const LoadCost &c) { return std::optional(c.heldMiB); });
    std::printf("                loaded into a read buffer in this process: %.1f ms median, %.1f ms min; "
                "the lists hold %.1f MiB of heap\n", loadMs.median, loadMs.min, held.median);
    const double limit = RssTarget * rm.median + std::max(inMemory, 0.0);
    std::printf("peak RSS        large catalogue / minimal window: %.2fx; empty data dir / minimal: %.2fx\n",
                rl.median / rm.median, re.median / rm.median);
    std::printf("                limit %.1fx minimal + catalogue in memory = %.1f MiB; large catalogue %.1f MiB: %s\n",
                RssTarget, limit, rl.median, verdict(rl.median <= limit));
    std::printf("                (with the lists' heap instead: limit %.1f MiB; with the on-disk size: %.1f MiB)\n",
                RssTarget * rm.median + held.median, RssTarget * rm.median + onDisk);

    std::printf("\nwhere the application's time goes (median ms after spawn):\n");
    std::printf("  %-36s %16s %16s\n", "", "large catalogue", "empty data dir");
    for (const Milestone &m : f.milestones)
        std::printf("  %-36s %16.1f %16.1f\n", qPrintable(m.name), at(f.large, m.name).median, at(f.empty, m.name).median);
    std::printf("  %-36s %16.1f %16.1f\n", "exit (login panel seen, torn down)", wl.median, we.median);
    std::printf("\nThe scenario runner checks \"until\" every 25 ms, so an application run includes up to 25 ms\n"
                "of polling after the login panel is shown, and its teardown; nothing is subtracted. The\n"
                "minimal window's run ends at its first swapped frame and includes its teardown too.\n");
}

} // namespace startup
