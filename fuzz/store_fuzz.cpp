// The saved store opened on damaged bytes: it must open (moving a damaged file aside) or refuse, read back
// what it kept, and save a frame.
#include "FuzzSupport.h"

#include "engine/prefs/PrefsStore.h"

#include <fstream>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  pd::fuzz::quietLogs();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path dir = pd::fuzz::scratch() / "store";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::ofstream(dir / pd::PrefsStore::kFileName, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  pd::PrefsStore store;
  (void)store.open(dir);
  (void)store.GetInt("Cash", -1);
  (void)store.GetString("Name");
  (void)store.GetFloat("Volume");
  store.SetInt("Cash", 5);
  store.SetString("Name", "fuzz");
  (void)store.commitFrame();
  store.close();
  return 0;
}
