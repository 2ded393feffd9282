// The main of every benchmark program: the run's context names the processor
// (model and vector extensions) and the vector path the code took, so that
// figures copied from the output say what machine they come from.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "bench/support/BenchMain.h"

namespace {

// The value of the first line of /proc/cpuinfo that starts with the field.
std::string CpuInfo(const std::string& field) {
  std::ifstream in("/proc/cpuinfo");
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(field, 0) != 0) continue;
    const size_t colon = line.find(':');
    if (colon != std::string::npos) return line.substr(line.find_first_not_of(' ', colon + 1));
  }
  return {};
}

// The processor's vector extensions from its flags.
std::string VectorExtensions() {
  std::istringstream flags(CpuInfo("flags"));
  std::string list;
  for (std::string flag; flags >> flag;) {
    if (flag == "sse4_2" || flag == "avx" || flag == "avx2" || flag.rfind("avx512", 0) == 0)
      list += (list.empty() ? "" : " ") + flag;
  }
  return list.empty() ? "none known" : list;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string model = CpuInfo("model name");
  benchmark::AddCustomContext("processor", model.empty() ? "unknown" : model);
  benchmark::AddCustomContext("vector_extensions", VectorExtensions());
  benchmark::AddCustomContext("vector_path", quorin::bench::VectorPath());
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
