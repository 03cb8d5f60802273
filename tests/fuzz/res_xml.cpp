// Fuzz target: the res.xml declaration pass, then loading and unloading
// every scope with every load failing (no data folder).
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "content/data_file.h"
#include "content/res_manager.h"
#include "core/stream.h"
#include "platform/services.h"

using namespace velmora;

static void Check(bool ok) {
  if (!ok) std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool init = [] {
    SetDataRoot("/nonexistent-velmora-fuzz-root");
    // Message boxes and missing-resource reports go to empty handlers, so loads that fail because
    // there is no data folder do not stop the run.
    SetServices({.MessageBox = [](const std::string&, const std::string&) {}});
    G_ResNotFoundHook = [](const std::string&) {};
    return true;
  }();
  (void)init;
  TResManager m;
  TMemoryStream s(data, size);
  int n = LoadResourceXml(s, m);
  // The returned count must not be negative and may exceed the number of resources kept, but never
  // fall below it.
  Check(n >= 0 && static_cast<size_t>(n) >= m.Resources.Count());
  std::set<std::string> scopes;
  for (auto it = m.Resources.begin(); it.Valid(); it.Next()) {
    for (const std::string* t : {&it->Name, &it->FileName, &it->Scope})
      for (unsigned char c : *t) Check(!(c >= 'A' && c <= 'Z'));
    scopes.insert(it->Scope);
  }
  // With more than 16 distinct scopes the input is dropped, which keeps the load and unload passes
  // bounded.
  if (scopes.size() > 16) return 0;
  m.ResetLoadingPanel();
  for (const auto& sc : scopes) m.LoadingPanelAddScope(sc);
  for (const auto& sc : scopes) m.LoadScope(sc);
  // The loading position may reach 100, with half a unit of slack for float sums.
  Check(m.LoadingPos <= 100.5f);
  // Data is asked for by name after every load has failed.
  for (auto it = m.Resources.begin(); it.Valid(); it.Next()) (void)m.GetData(it->Name);
  for (const auto& sc : scopes) m.UnLoadScope(sc);
  return 0;
}
