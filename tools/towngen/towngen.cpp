// towngen: writes the gameplay scene's town prefab, or prints the legs of every level.
//
//   towngen scenes/prefabs/town.json            write the town
//   towngen --blocks N OUT.json                 a town of N x N blocks (N even, 4 to 64; the
//                                               game's has 4) with the same middle, for benchmarks
//   towngen --traffic scenes/prefabs/traffic.json   write the traffic (cars, people, workers)
//   towngen --legs                              the route of each level: leg lengths and turns
#include <cstdio>
#include <fstream>
#include <string>

#include <fmt/format.h>

#include "engine/nav/road_graph.h"
#include "tools/towngen/town_json.h"
#include "tools/towngen/town_plan.h"
#include "tools/towngen/town_slots.h"
#include "tools/towngen/town_traffic_json.h"

namespace {

int printLegs(const bv::town::TownPlan& plan) {
    bv::RoadGraph graph;
    graph.nodes = plan.roadNodes;
    graph.edges = plan.roadEdges;
    int bad = 0;
    for (const auto& chain : bv::town::levelChains()) {
        auto legs = bv::town::levelLegs(graph, chain.level);
        float total = 0;
        std::string line = fmt::format("level {}:", chain.level);
        for (const auto& leg : legs) {
            line += fmt::format("  {} {:.0f} m {}t", leg.to, leg.length, leg.turns);
            total += leg.length;
            if (leg.length < bv::town::kShortestLeg || leg.length > bv::town::kLongestLeg) ++bad;
        }
        fmt::print("{}  (total {:.0f} m)\n", line, total);
    }
    return bad == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const char* usage =
        "usage: towngen [--blocks N] OUT.json | towngen --traffic OUT.json | towngen --legs\n";
    const bool traffic = argc == 3 && std::string(argv[1]) == "--traffic";
    bv::town::TownSize size;
    int at = 1;
    if (argc == 4 && std::string(argv[1]) == "--blocks") {
        const std::string n = argv[2];
        int blocks = 0;
        if (n.size() <= 2 && n.find_first_not_of("0123456789") == std::string::npos) blocks = std::stoi(n);
        if (blocks < 4 || blocks > 64 || blocks % 2 != 0) {
            std::fprintf(stderr, "towngen: --blocks takes an even number from 4 to 64, not \"%s\"\n",
                         n.c_str());
            return 2;
        }
        size.blocks = blocks;
        at = 3;
    } else if (traffic) {
        at = 2;
    } else if (argc != 2) {
        std::fprintf(stderr, "%s", usage);
        return 2;
    }
    const bv::town::TownPlan plan = bv::town::makeTown(size);
    const std::string arg = argv[at];
    if (arg == "--legs" && at == 1) return printLegs(plan);
    if (arg.starts_with("-")) {  // an option it does not know (--help too), never a file name
        std::fprintf(stderr, "%s", usage);
        return arg == "--help" || arg == "-h" ? 0 : 2;
    }
    std::ofstream out(arg, std::ios::binary);
    out << (traffic ? bv::town::trafficJson(bv::town::makeTraffic()) : bv::town::townJson(plan));
    if (!out.flush()) {
        std::fprintf(stderr, "towngen: %s cannot be written\n", arg.c_str());
        return 1;
    }
    return 0;
}
