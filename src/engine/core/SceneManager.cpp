#include "engine/core/SceneManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"

namespace pd {

SceneManager::SceneManager(Engine& engine) : engine_(engine) {}
SceneManager::~SceneManager() = default;

std::vector<SceneError> SceneManager::loadList(const std::filesystem::path& listFile) {
  listLoaded_ = true;
  std::vector<SceneError> errors;
  FileResult f = readFileLimited(listFile.string(), 1 << 20);
  if (!f.ok()) return {{listFile.string(), "", f.error}};
  JsonResult j = parseJsonLimited(f.bytes, 8);
  if (!j.ok()) return {{listFile.string(), "", j.error}};
  if (!j.value.is_object() || !j.value.contains("scenes") || !j.value["scenes"].is_array())
    return {{listFile.string(), "", "expected {\"scenes\": [{\"name\": ..., \"file\": ...}, ...]}"}};
  std::vector<SceneEntry> list;
  const auto& scenes = j.value["scenes"];
  for (size_t i = 0; i < scenes.size(); ++i) {
    const auto& s = scenes[i];
    std::string ptr = "/scenes/" + std::to_string(i);
    if (!s.is_object() || !s.contains("name") || !s["name"].is_string() || !s.contains("file") || !s["file"].is_string()) {
      errors.push_back({listFile.string(), ptr, "expected {\"name\": text, \"file\": text}"});
      continue;
    }
    list.push_back({int(i), s["name"].get<std::string>(), s["file"].get<std::string>()});
  }
  if (errors.empty()) list_ = std::move(list);
  return errors;
}

const SceneEntry* SceneManager::entry(int index) const {
  if (!listLoaded_) const_cast<SceneManager*>(this)->loadList(engine_.contentDir() / "scenes.json");
  for (auto& e : list_)
    if (e.index == index) return &e;
  return nullptr;
}

const SceneEntry* SceneManager::entry(const std::string& name) const {
  if (!listLoaded_) const_cast<SceneManager*>(this)->loadList(engine_.contentDir() / "scenes.json");
  for (auto& e : list_)
    if (e.name == name) return &e;
  return nullptr;
}

std::filesystem::path SceneManager::resolve(const std::filesystem::path& file) const {
  return file.is_absolute() ? file : engine_.contentDir() / file;
}

bool SceneManager::load(int index) {
  if (!entry(index)) {
    log::error("no scene at build index {}", index);
    return false;
  }
  pending_ = index;
  return true;
}

bool SceneManager::load(const std::string& name) {
  const SceneEntry* e = entry(name);
  if (!e) {
    log::error("no scene named \"{}\"", name);
    return false;
  }
  pending_ = e->index;
  return true;
}

std::vector<SceneError> SceneManager::read(const SceneEntry& e, std::unique_ptr<SceneDesc>& out) {
  auto path = resolve(e.file);
  FileResult f = readFileLimited(path.string());
  if (!f.ok()) return {{path.string(), "", f.error}};
  SceneParseResult r = parseScene(f.bytes, path.string());
  out = std::move(r.scene);
  return r.errors;
}

void SceneManager::activate(const SceneDesc& desc, int index, const std::string& name) {
  engine_.notifySceneUnloading();
  engine_.world().unloadScene();
  ++serial_;
  engine_.world().setSceneSerial(serial_);
  activeIndex_ = index;
  activeName_ = name;
  instantiateScene(desc, engine_.world());
  engine_.notifySceneLoaded();
  log::info("scene {} \"{}\" loaded ({} objects)", index, name, desc.objectCount);
}

static void report(const std::vector<SceneError>& errors) {
  for (auto& e : errors) log::error("{}", e.describe());
}

std::vector<SceneError> SceneManager::loadNow(int index) {
  const SceneEntry* e = entry(index);
  if (!e) return {{"scenes.json", "", "no scene at build index " + std::to_string(index)}};
  std::unique_ptr<SceneDesc> desc;
  auto errors = read(*e, desc);
  if (!errors.empty()) {
    report(errors);
    return errors;
  }
  SceneEntry copy = *e;
  activate(*desc, copy.index, copy.name);
  return {};
}

std::vector<SceneError> SceneManager::loadNow(const std::string& nameOrIndex) {
  if (const SceneEntry* e = entry(nameOrIndex)) return loadNow(e->index);
  try {
    size_t used = 0;
    int index = std::stoi(nameOrIndex, &used);
    if (used == nameOrIndex.size()) return loadNow(index);
  } catch (const std::exception&) {
  }
  return {{"scenes.json", "", "no scene named \"" + nameOrIndex + "\""}};
}

std::vector<SceneError> SceneManager::loadText(std::string_view bytes, const std::string& name, int index) {
  SceneParseResult r = parseScene(bytes, name);
  if (!r.errors.empty()) {
    report(r.errors);
    return r.errors;
  }
  activate(*r.scene, index, r.scene->name.empty() ? name : r.scene->name);
  return {};
}

std::shared_ptr<SceneLoadOperation> SceneManager::loadAsync(int index) {
  auto op = std::make_shared<SceneLoadOperation>();
  const SceneEntry* e = entry(index);
  if (!e) {
    op->errors.push_back({"scenes.json", "", "no scene at build index " + std::to_string(index)});
    op->isDone = true;
    return op;
  }
  async_.push_back(Async{*e, op, 0, {}, nullptr});
  return op;
}

std::shared_ptr<SceneLoadOperation> SceneManager::loadAsync(const std::string& name) {
  const SceneEntry* e = entry(name);
  if (!e) {
    auto op = std::make_shared<SceneLoadOperation>();
    op->errors.push_back({"scenes.json", "", "no scene named \"" + name + "\""});
    op->isDone = true;
    return op;
  }
  return loadAsync(e->index);
}

void SceneManager::beginFrame() {
  if (pending_) {
    int index = *pending_;
    pending_.reset();
    loadNow(index);
  }
  // Background loads: read the file, then parse and check it, then wait for activation, one stage a frame.
  for (size_t i = 0; i < async_.size();) {
    Async& a = async_[i];
    bool finished = false;
    switch (a.stage) {
      case 0: {
        FileResult f = readFileLimited(resolve(a.entry.file).string());
        if (!f.ok()) {
          a.op->errors.push_back({resolve(a.entry.file).string(), "", f.error});
          finished = true;
        } else {
          a.bytes = std::move(f.bytes);
          a.op->progress = 0.3f;
          a.stage = 1;
        }
        break;
      }
      case 1: {
        SceneParseResult r = parseScene(a.bytes, resolve(a.entry.file).string());
        a.bytes.clear();
        if (!r.errors.empty()) {
          report(r.errors);
          a.op->errors = std::move(r.errors);
          finished = true;
        } else {
          a.desc = std::move(r.scene);
          a.op->progress = 0.6f;
          a.stage = 2;
        }
        break;
      }
      case 2:
        a.op->progress = 0.9f;
        if (a.op->allowSceneActivation) a.stage = 3;
        break;
      default: {
        auto desc = std::move(a.desc);
        auto op = a.op;
        SceneEntry e = a.entry;
        async_.erase(async_.begin() + long(i));
        activate(*desc, e.index, e.name);
        op->progress = 1;
        op->isDone = true;
        return;  // the switch replaced everything; other loads continue next frame
      }
    }
    if (finished) {
      a.op->isDone = true;
      async_.erase(async_.begin() + long(i));
    } else {
      ++i;
    }
  }
}

}  // namespace pd
