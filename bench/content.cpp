// Content pipeline speed: parsing a 1 MB XML document, opening 1,000
// archived files, loading a scope of 200 images from the archive.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "content/data_file.h"
#include "content/pak_format.h"
#include "content/res_manager.h"
#include "content/xml.h"
#include "platform/graphics.h"
#include "platform/pixmap.h"
#include "platform/system.h"

using namespace velmora;
namespace fs = std::filesystem;

namespace {

// A document shaped like the game's effect and world files.
std::string MakeXml(size_t target) {
  // Each pass appends one emitter block, and the loop stops as soon as the size reaches target.
  // The result therefore overshoots target by less than one block plus the closing tag.
  std::string s = "<?xml version=\"1.0\"?>\n<effects>\n";
  int i = 0;
  while (s.size() < target) {
    // The counter i makes every emitter id distinct: EFFECT_0, EFFECT_1, and so on.
    s += "  <emitter id=\"EFFECT_" + std::to_string(i) + "\" life=\"1200\" rate=\"0.35\">\n";
    s += "    <Image value=\"IMAGE_FLASH\"/>\n    <Color r=\"255\" g=\"230\" b=\"180\" a=\"0.8\"/>\n";
    s += "    <Speed min=\"-1.5\" max=\"2.25\"/>\n    <Heritage v=\"$1F\">inherits</Heritage>\n  </emitter>\n";
    ++i;
  }
  return s + "</effects>\n";
}

// Owns a per-process folder under the system temp directory. Construction wipes any leftover copy
// and creates data/. Destruction clears the data root and then deletes the folder.
struct TempRoot {
  std::string dir;
  TempRoot() {
    // The process id in the folder name keeps simultaneous benchmark processes from sharing or
    // deleting each other's folder.
    dir = (fs::temp_directory_path() / ("velmora_bench_content_" + std::to_string(::getpid()))).string();
    fs::remove_all(dir);
    fs::create_directories(dir + "/data");
  }
  ~TempRoot() {
    // The data root is reset before the folder goes, so nothing is left pointing into a deleted
    // directory.
    SetDataRoot("");
    fs::remove_all(dir);
  }
  // Serialises the inputs in memory and writes them whole as data/data.pak. Only then does it
  // point the data root at the folder, so the archive exists before any lookup.
  void WritePak(const std::vector<TPakInput>& files) {
    TMemoryStream m;
    velmora::WritePak(m, files);
    WriteFileAtomic(dir + "/data/data.pak", m.Data().data(), m.Data().size());
    SetDataRoot(dir);
  }
};

void BM_XmlParse1MB(benchmark::State& state) {
  // The document is built once, outside the timed loop, so only XmlLoadBytes is measured.
  std::string doc = MakeXml(1 << 20);
  for (auto _ : state) {
    auto root = XmlLoadBytes(doc.data(), doc.size());
    benchmark::DoNotOptimize(root.get());
  }
  // Bytes processed is iterations times document size, so the report shows parse throughput.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(doc.size()));
}
BENCHMARK(BM_XmlParse1MB)->Unit(benchmark::kMillisecond);

void BM_XmlParse1MBFromArchive(benchmark::State& state) {
  TempRoot root;
  std::string doc = MakeXml(1 << 20);
  // The XML entry sits between two 1000-byte filler entries, so it is neither the first nor the
  // last entry in the archive.
  root.WritePak({{"data/a.bin", std::vector<uint8_t>(1000, 1)},
                 {"data/effects.xml", std::vector<uint8_t>(doc.begin(), doc.end())},
                 {"data/z.bin", std::vector<uint8_t>(1000, 2)}});
  for (auto _ : state) {
    // Each iteration both opens the archived file and parses it, so the time covers reading from
    // the archive as well as parsing.
    auto r = XmlLoad(std::string("data/effects.xml"));
    benchmark::DoNotOptimize(r.get());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(doc.size()));
}
BENCHMARK(BM_XmlParse1MBFromArchive)->Unit(benchmark::kMillisecond);

void BM_Open1000ArchivedFiles(benchmark::State& state) {
  TempRoot root;
  std::vector<TPakInput> files;
  std::vector<std::string> names;
  // File i holds 256 copies of i truncated to a byte; for example, i = 300 gives 44.
  for (int i = 0; i < 1000; ++i) {
    names.push_back("data/img/file_" + std::to_string(i) + ".png");
    files.push_back({names.back(), std::vector<uint8_t>(256, static_cast<uint8_t>(i))});
  }
  root.WritePak(files);
  for (auto _ : state) {
    for (const auto& n : names) {
      TStreamRef s = OpenDataFile(n);
      // Reading a byte forces each open to reach real data, and DoNotOptimize keeps that read from
      // being dropped.
      benchmark::DoNotOptimize(s->ReadByte());
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 1000);
}
BENCHMARK(BM_Open1000ArchivedFiles)->Unit(benchmark::kMillisecond);

void BM_LoadScope200Images(benchmark::State& state) {
  TempRoot root;
  SetHeadless(true);
  auto pm = TPixmap::Create(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) pm->WritePixel(x, y, PackARGB(255, x * 4, y * 4, (x ^ y) * 4));
  // A single PNG encoding is reused for all 200 archive entries.
  auto png = pm->EncodePNG();
  std::vector<TPakInput> files;
  std::string res = "<r><resources id=\"Bench\"><setdefaults path=\"data/img/\" idprefix=\"IMAGE_B\"/>";
  for (int i = 0; i < 200; ++i) {
    std::string n = "pic_" + std::to_string(i) + ".png";
    files.push_back({"data/img/" + n, png});
    // Every fourth image (i = 0, 4, 8, …) carries midhandle="1", so 50 of the 200 do.
    res += "<image id=\"" + std::to_string(i) + "\" path=\"" + n + "\"" + (i % 4 == 0 ? " midhandle=\"1\"" : "") + "/>";
  }
  res += "</resources></r>";
  root.WritePak(files);
  TResManager m;
  TMemoryStream rs(res.data(), res.size());
  // The resource description is parsed once, outside the loop; only LoadScope is timed.
  LoadResourceXml(rs, m);
  for (auto _ : state) {
    m.LoadScope("Bench");
    // Unloading runs with the clock paused, so each timed LoadScope starts from an unloaded scope.
    state.PauseTiming();
    m.UnLoadScope("Bench");
    state.ResumeTiming();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 200);
}
BENCHMARK(BM_LoadScope200Images)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
