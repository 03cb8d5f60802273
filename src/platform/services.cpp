/*
 * Keeps one process-wide table of service callbacks. It is built from the defaults on first use,
 * replaced as a whole by SetServices and put back by ResetServices, so callers always read a full
 * table.
 */
#include "platform/services.h"

#include <cstdio>

namespace velmora {

namespace {

TServices Defaults() {
  TServices s;
  s.Now = [] { return 0; };
  s.PlaySound = [](const std::string&, float, int) {};
  s.Log = [](const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); };
  s.MessageBox = NativeMessageBox;
  s.Random = BuiltInRandom;
  return s;
}

TServices& Installed() {
  // A function-local static, so the defaults are in place for any caller reached during static
  // initialisation.
  static TServices s = Defaults();
  return s;
}

}  // namespace

const TServices& Services() { return Installed(); }

void SetServices(TServices services) {
  TServices d = Defaults();
  // Each empty field takes its default, which keeps every field of the installed table callable.
  if (!services.Now) services.Now = std::move(d.Now);
  if (!services.PlaySound) services.PlaySound = std::move(d.PlaySound);
  if (!services.Log) services.Log = std::move(d.Log);
  if (!services.MessageBox) services.MessageBox = std::move(d.MessageBox);
  if (!services.Random) services.Random = std::move(d.Random);
  Installed() = std::move(services);
}

void ResetServices() { Installed() = Defaults(); }

}  // namespace velmora
