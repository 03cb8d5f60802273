// The media side of the data set: the res.xml records of fonts, sounds and
// music, and the jobs that write them and the text tables.
#include "media.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <mutex>
#include <thread>

#include "audio/music.h"
#include "audio/sounds.h"
#include "audio/synth.h"
#include "fonts/font_baker.h"
#include "text/text_tables.h"

namespace velmora::datagen {

namespace {

// Vorbis quality of the music (about 110 kbit/s for stereo).
constexpr float kMusicQuality = 0.3f;

// Truncates or creates the file and writes every byte. The stream state is read only after
// close(), so a failed open, a short write or a failed flush on close all end as false with a
// "cannot write" message in `error`.
bool WriteBytes(const std::string& path, const void* data, size_t size, std::string& error) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
  out.close();
  if (!out) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

// The name of the font's first glyph page: the last four characters of FontFileName(id) are cut
// off and "_0.png" appended, so the page sits beside its descriptor in the fonts folder.
std::string PageFileName(const std::string& id) {
  std::string xml = FontFileName(id);
  return xml.substr(0, xml.size() - 4) + "_0.png";
}

}  // namespace

// Appends one resource record per font, sound and music track. Fonts and sounds go to the "Init"
// group, music to "Music"; a font carries its size as an attribute and only looping sounds get
// loop="1". The paths are relative to the root that GenerateMedia writes under.
void DeclareMedia(std::vector<ResEntry>& out) {
  // Fonts and sounds are used from the loading screen on: "Init".
  for (const FontDef& f : FontList())
    out.push_back({"bmfont", "FONT_" + f.id, "Init", "data/fonts/" + FontFileName(f.id),
                   {{"size", std::to_string(f.size)}}});
  for (const SoundDef& s : SoundList()) {
    ResEntry e{"sound", "SOUND_" + s.id, "Init", "data/sfx/" + SoundFileName(s.id), {}};
    if (s.loop) e.attrs.push_back({"loop", "1"});
    out.push_back(std::move(e));
  }
  for (const MusicDef& m : MusicList())
    out.push_back({"music", "MUSIC_" + m.id, "Music", "data/music/" + MusicFileName(m.id), {}});
}

bool GenerateMedia(const std::string& root, int jobs) {
  const auto t0 = std::chrono::steady_clock::now();
  const std::string fonts = root + "/data/fonts", sfx = root + "/data/sfx",
                    music = root + "/data/music", lang = root + "/data/lang";
  // Every output folder is created up front, so no task has to; the first one that cannot be made
  // aborts before any work is queued.
  for (const std::string& d : {fonts, sfx, music, lang}) {
    std::error_code ec;
    std::filesystem::create_directories(d, ec);
    if (ec) {
      std::cerr << "datagen: cannot create " << d << ": " << ec.message() << "\n";
      return false;
    }
  }

  // Each task returns false with a message. The music goes first: it is the
  // longest work, so the threads finish close together.
  std::vector<std::function<bool(std::string&)>> tasks;
  std::vector<MusicDef> tracks = MusicList();
  for (const MusicDef& m : tracks)
    tasks.push_back([m, music](std::string& err) {
      std::vector<float> pcm = RenderMusic(m.id);
      std::vector<unsigned char> ogg;
      if (!EncodeOggVorbis(pcm, kMusicQuality, ogg, err)) return false;
      return WriteBytes(music + "/" + MusicFileName(m.id), ogg.data(), ogg.size(), err);
    });
  for (const FontDef& f : FontList())
    tasks.push_back([f, fonts](std::string& err) {
      BakedFont baked;
      if (!BakeFont(f, baked, err)) return false;
      std::string page = PageFileName(f.id);
      if (!WritePngRgba(fonts + "/" + page, baked.page_w, baked.page_h, baked.rgba, err)) return false;
      std::string xml = FontDescriptor(baked, page);
      return WriteBytes(fonts + "/" + FontFileName(f.id), xml.data(), xml.size(), err);
    });
  // All sounds share one task and are written in SoundList order; the first sound without a recipe
  // stops the rest of them.
  tasks.push_back([sfx](std::string& err) {
    for (const SoundDef& s : SoundList()) {
      std::vector<float> pcm = RenderSound(s.id);
      if (pcm.empty()) {
        err = "sound " + s.id + " has no recipe or no loudness family";
        return false;
      }
      std::vector<uint8_t> wav = EncodeWav(pcm, synth::kRate);
      if (!WriteBytes(sfx + "/" + SoundFileName(s.id), wav.data(), wav.size(), err)) return false;
    }
    return true;
  });
  tasks.push_back([lang](std::string& err) {
    if (WriteTextTables(TextSourceDir(), lang)) return true;
    err = "the text tables have problems (see above)";
    return false;
  });

  // Shared by the workers: `next` hands out each task index exactly once, `ok` drops to false on
  // any failure, and `report` keeps the error lines from interleaving.
  std::atomic<size_t> next{0};
  std::atomic<bool> ok{true};
  std::mutex report;
  auto worker = [&] {
    for (size_t i; (i = next.fetch_add(1)) < tasks.size();) {
      std::string err;
      if (!tasks[i](err)) {
        ok = false;
        std::lock_guard<std::mutex> lock(report);
        std::cerr << "datagen: " << err << "\n";
      }
    }
  };
  // A job count below one still means one worker. The calling thread runs a worker itself, so only
  // n - 1 threads are spawned; with jobs 4 there are three extra threads.
  const int n = std::max(1, jobs);
  std::vector<std::thread> threads;
  for (int i = 1; i < n; ++i) threads.emplace_back(worker);
  worker();
  for (auto& t : threads) t.join();

  const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::printf("datagen: %zu fonts, %zu sounds, %zu music tracks, %zu text files in %.1f s\n",
              FontList().size(), SoundList().size(), tracks.size(), TextFiles().size(), secs);
  // A failed task does not stop the others, so every task has run before false is returned.
  return ok;
}

}  // namespace velmora::datagen
