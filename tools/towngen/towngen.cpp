// towngen: writes the gameplay scene's town prefab, or prints the legs of every level.
//
//   towngen scenes/prefabs/town.json    write the town
//   towngen --legs                      the route of each level: leg lengths and turns
#include <cstdio>
#include <fstream>
#include <string>

#include <fmt/format.h>

#include "engine/nav/road_graph.h"
#include "tools/towngen/town_json.h"
#include "tools/towngen/town_plan.h"
#include "tools/towngen/town_slots.h"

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
    if (argc != 2) {
        std::fprintf(stderr, "usage: towngen OUT.json | towngen --legs\n");
        return 2;
    }
    const bv::town::TownPlan plan = bv::town::makeTown();
    const std::string arg = argv[1];
    if (arg == "--legs") return printLegs(plan);
    std::ofstream out(arg, std::ios::binary);
    out << bv::town::townJson(plan);
    if (!out.flush()) {
        std::fprintf(stderr, "towngen: %s cannot be written\n", arg.c_str());
        return 1;
    }
    return 0;
}
