/*
 * Turns scene JSON into a tree of object descriptions and builds live objects in a World from that
 * tree. Parsing first reads the structure, expanding template copies and overrides, and then
 * checks field values and references against the finished tree. Problems are collected with their
 * JSON pointers instead of stopping at the first, and a scene is handed out only when the list is
 * empty. Instantiation relies on that: it creates the objects and components first and sets fields
 * afterwards, so a reference may name an object that comes later in the tree.
 */
#include "engine/core/SceneFile.h"

#include "engine/core/Json.h"
#include "engine/core/PathStep.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"

#include <map>
#include <unordered_map>

namespace pd {

// Deep copy: each copied child points at its new parent, while the top of the copy has no parent
// until the caller sets one. Pointers into the file are copied too, so they still name the place
// the source was read from.
std::unique_ptr<ObjectDesc> ObjectDesc::clone() const {
  auto c = std::make_unique<ObjectDesc>();
  c->name = name;
  c->tag = tag;
  c->layer = layer;
  c->active = active;
  c->persistent = persistent;
  c->position = position;
  c->rotation = rotation;
  c->scale = scale;
  c->components = components;
  c->pointer = pointer;
  for (auto& ch : children) {
    auto cc = ch->clone();
    cc->parent = c.get();
    c->children.push_back(std::move(cc));
  }
  return c;
}

namespace {

using json = nlohmann::json;

// Escapes one key for use in a JSON pointer, so "a/b" becomes "a~1b" and is not taken for two
// steps.
std::string esc(const std::string& token) {
  std::string out;
  for (char ch : token) {
    if (ch == '~') out += "~0";
    else if (ch == '/') out += "~1";
    else out += ch;
  }
  return out;
}

// Finds an object description by an authored path, absolute from the roots or relative to `from`
// ("./Gun", "../Sibling"; going up past a root reaches the scene's list of roots).
const ObjectDesc* findDesc(const std::vector<std::unique_ptr<ObjectDesc>>& roots, const ObjectDesc* from,
                           std::string_view path) {
  // `at` is null exactly while `atTop` is set. From a Gun under the root Player, "../../Door"
  // steps to Player, then above the roots, then searches the roots for Door. An empty path gives
  // `from` itself, and a path that ends above the roots gives null.
  const ObjectDesc* at = from;
  bool atTop = false;  // standing above the roots
  if (!path.empty() && path.front() == '/') {
    atTop = true;
    at = nullptr;
  }
  while (!path.empty()) {
    const std::string_view head = takePathStep(path);
    if (head.empty() || head == ".") continue;
    if (head == "..") {
      if (atTop) return nullptr;
      at = at->parent;
      atTop = at == nullptr;
      continue;
    }
    const ObjectDesc* next = nullptr;
    const auto& list = atTop ? roots : at->children;
    // Among siblings of the same name the first one wins.
    for (auto& c : list)
      if (c->name == head) {
        next = c.get();
        break;
      }
    if (!next) return nullptr;
    at = next;
    atTop = false;
  }
  return atTop ? nullptr : at;
}

// Reads the structure of a scene and keeps what its calls share: the errors so far, the templates
// that can be copied and the running object count. `limits_` is a reference, so the limits must
// outlive the parser.
class Parser {
 public:
  Parser(const std::string& file, const SceneLimits& limits) : file_(file), limits_(limits) {}

  void error(const std::string& pointer, std::string reason) { errors.push_back({file_, pointer, std::move(reason)}); }

  template <class T>
  bool readValue(const json& j, const std::string& key, const std::string& ptr, T& out) {
    // The properties read through here are plain values, so this context resolves no references.
    struct Ctx final : FieldContext {
      bool validateOnly() const override { return false; }
      bool resolve(const std::string&, const TypeInfo*, Ref<Object>&) override { return false; }
    } ctx;
    if (!FieldTraits<T>::read(j, &out, ctx)) {
      // The reader reports places relative to the value, so they are put behind the property's own
      // path: "/1" inside `position` of the first object becomes "/objects/0/position/1".
      for (auto& e : ctx.errors) error(ptr + "/" + key + e.pointer, e.reason);
      return false;
    }
    return true;
  }

  // Reads one object description; component fields are moved out of `j`, which is not used again.
  std::unique_ptr<ObjectDesc> object(json& j, const std::string& ptr, int depth, ObjectDesc* parent) {
    // Top-level objects come in at depth 0 and templates at 1, so a limit of 2 allows a top-level
    // object, its children and their children.
    if (depth > limits_.maxObjectDepth) {
      error(ptr, "objects nest deeper than " + std::to_string(limits_.maxObjectDepth) + " levels");
      return nullptr;
    }
    if (!j.is_object()) {
      error(ptr, "expected an object description");
      return nullptr;
    }
    if (++objectCount > limits_.maxObjects) {
      if (objectCount == limits_.maxObjects + 1) error(ptr, "more than " + std::to_string(limits_.maxObjects) + " objects");
      return nullptr;
    }
    std::unique_ptr<ObjectDesc> d;
    // The copy is taken before the other properties are read, so whatever the object states itself
    // replaces the template's value. Only templates already read can be found; after a bad `copy`,
    // reading goes on with an empty description so that further errors are still reported.
    if (auto it = j.find("copy"); it != j.end()) {
      if (!it->is_string()) {
        error(ptr + "/copy", "expected a template name");
      } else if (auto t = templates.find(it->get<std::string>()); t == templates.end()) {
        error(ptr + "/copy", "no template named \"" + it->get<std::string>() + "\"");
      } else {
        d = t->second->clone();
        // The copy's top object was counted on entry, so only its descendants are added.
        objectCount += countChildren(*d);
      }
    }
    if (!d) d = std::make_unique<ObjectDesc>();
    // Replaces what the clone brought along. Components that came from the template keep their own
    // pointers into it, so an error in one of their values is reported where it was written.
    d->parent = parent;
    d->pointer = ptr;
    // `components`, `children`, `copy` and `override` are handled outside the loop below but must
    // be listed here, or they would be reported as unknown. A new property needs an entry here as
    // well as code that reads it.
    static const std::vector<std::string> known = {"name", "tag", "layer", "active", "persistent", "position",
                                                   "rotation", "scale", "components", "children", "copy", "override"};
    for (auto& [key, value] : j.items()) {
      if (std::find(known.begin(), known.end(), key) == known.end()) {
        error(ptr + "/" + esc(key), "unknown property \"" + key + "\"");
        continue;
      }
      if (key == "name") readValue(value, key, ptr, d->name);
      else if (key == "tag") readValue(value, key, ptr, d->tag);
      else if (key == "layer") {
        if (readValue(value, key, ptr, d->layer) && (d->layer < 0 || d->layer > 31))
          error(ptr + "/layer", "layer must be 0 to 31");
      } else if (key == "active") readValue(value, key, ptr, d->active);
      else if (key == "persistent") readValue(value, key, ptr, d->persistent);
      else if (key == "position") readValue(value, key, ptr, d->position);
      else if (key == "rotation") readValue(value, key, ptr, d->rotation);
      else if (key == "scale") readValue(value, key, ptr, d->scale);
    }
    if (d->name.empty()) error(ptr, "an object needs a \"name\"");
    // Paths separate names with '/', so an object with one in its name could not be reached by a
    // reference.
    if (d->name.find('/') != std::string::npos) error(ptr + "/name", "a name cannot contain '/'");
    // Components are added to those from the template before overrides are applied, so an override
    // can reach both kinds. Children likewise follow the template's children.
    if (auto it = j.find("components"); it != j.end()) components(*it, ptr + "/components", *d);
    if (auto it = j.find("override"); it != j.end()) overrides(*it, ptr + "/override", *d);
    if (auto it = j.find("children"); it != j.end()) {
      if (!it->is_array()) error(ptr + "/children", "expected an array of objects");
      else
        for (size_t i = 0; i < it->size(); ++i)
          if (auto c = object((*it)[i], ptr + "/children/" + std::to_string(i), depth + 1, d.get()))
            d->children.push_back(std::move(c));
    }
    return d;
  }

  // Counts all descendants but not `d` itself: a child that has two children of its own gives 3.
  static size_t countChildren(const ObjectDesc& d) {
    size_t n = d.children.size();
    for (auto& c : d.children) n += countChildren(*c);
    return n;
  }

  void components(json& j, const std::string& ptr, ObjectDesc& d) {
    if (!j.is_array()) return error(ptr, "expected an array of components");
    if (j.size() > limits_.maxComponentsPerObject) return error(ptr, "too many components on one object");
    for (size_t i = 0; i < j.size(); ++i) {
      std::string p = ptr + "/" + std::to_string(i);
      json& c = j[i];
      if (!c.is_object()) {
        error(p, "expected a component description");
        continue;
      }
      ObjectDesc::ComponentDesc cd;
      // The validator puts this in front of each field's name when it reports a bad value.
      cd.pointer = p + "/fields";
      for (auto& [key, value] : c.items()) {
        if (key == "type") {
          if (!value.is_string()) error(p + "/type", "expected a type name");
          else if (!(cd.type = Registry::find(value.get<std::string>())))
            error(p + "/type", "unknown component type \"" + value.get<std::string>() + "\"");
        } else if (key == "enabled") {
          readValue(value, key, p, cd.enabled);
        } else if (key == "fields") {
          if (!value.is_object()) error(p + "/fields", "expected an object of fields");
          else cd.fields = std::move(value);
        } else {
          error(p + "/" + esc(key), "unknown property \"" + key + "\"");
        }
      }
      if (!c.contains("type")) error(p, "a component needs a \"type\"");
      // Names are checked only after the loop, when both the type and the fields have been read in
      // whichever order they came. A component without a known type is dropped, so each one kept
      // has a non-null `type`, which later steps use without a check.
      if (cd.type) {
        checkFieldNames(cd, cd.fields, cd.pointer);
        d.components.push_back(std::move(cd));
      }
    }
  }

  // Looks at names only; values wait for the validator, because references need the whole tree.
  void checkFieldNames(const ObjectDesc::ComponentDesc& cd, const json& fields, const std::string& ptr) {
    for (auto& [key, value] : fields.items())
      if (!cd.type->field(key)) error(ptr + "/" + esc(key), "\"" + cd.type->name + "\" has no field \"" + key + "\"");
  }

  void overrides(json& j, const std::string& ptr, ObjectDesc& d) {
    if (!j.is_object()) return error(ptr, "expected an object of component fields by type");
    for (auto& item : j.items()) {
      const std::string& type = item.key();
      json& fields = item.value();
      std::string p = ptr + "/" + esc(type);
      // With several components of one type, the first is overridden.
      auto it = std::find_if(d.components.begin(), d.components.end(),
                             [&](auto& c) { return c.type && c.type->name == type; });
      if (it == d.components.end()) {
        error(p, "the object has no \"" + type + "\" component to override");
        continue;
      }
      if (!fields.is_object()) {
        error(p, "expected an object of fields");
        continue;
      }
      checkFieldNames(*it, fields, p);
      // Replaces whole values key by key and leaves the others alone: fields speed 2 and open true
      // with an override of speed 5 become speed 5 and open true.
      for (auto& [key, value] : fields.items()) it->fields[key] = std::move(value);
      it->pointer = p;
    }
  }

  std::vector<SceneError> errors;
  // Separate clones, because the originals move into the scene's own tree.
  std::map<std::string, std::unique_ptr<ObjectDesc>> templates;
  size_t objectCount = 0;

 private:
  std::string file_;
  const SceneLimits& limits_;
};

// Checks every field value and reference of the description tree.
class Validator final : public FieldContext {
 public:
  Validator(const SceneDesc& scene) : scene_(scene) {}
  bool validateOnly() const override { return true; }
  // Leaves the reference unset, as no live object exists yet; only the answer and the error matter
  // here.
  bool resolve(const std::string& path, const TypeInfo* type, Ref<Object>&) override {
    const ObjectDesc* target = findDesc(scene_.roots, owner_, path);
    if (!target) {
      error("no object at \"" + path + "\"");
      return false;
    }
    // A null type accepts any object. Otherwise a component of a derived type will do, provided
    // its registration names the wanted type as an ancestor.
    if (type) {
      bool has = std::any_of(target->components.begin(), target->components.end(),
                             [&](auto& c) { return type->isBaseOf(*c.type); });
      if (!has) {
        error("\"" + path + "\" has no " + type->name + " component");
        return false;
      }
    }
    return true;
  }
  void walk(const ObjectDesc& d, std::vector<SceneError>& out) {
    for (auto& c : d.components) {
      // Relative paths in the fields below start from this object.
      owner_ = &d;
      for (auto& [key, value] : c.fields.items()) {
        const FieldDesc* field = c.type->field(key);
        if (!field) continue;  // already reported as unknown
        // The list is shared between reads; without clearing, an earlier field's errors would be
        // repeated under this field's path.
        errors.clear();
        // The null target makes the read validate without storing anything.
        field->read(value, nullptr, *this);
        for (auto& e : errors) out.push_back({scene_.file, c.pointer + "/" + esc(key) + e.pointer, e.reason});
      }
    }
    for (auto& ch : d.children) walk(*ch, out);
  }

 private:
  const SceneDesc& scene_;
  const ObjectDesc* owner_ = nullptr;
};

}  // namespace

SceneParseResult parseScene(std::string_view bytes, const std::string& file, const SceneLimits& limits) {
  Result<json> parsed = parseJsonLimited(bytes, limits.json());
  if (!parsed) return {nullptr, {{file, "", parsed.error()}}};
  return sceneFromJson(std::move(parsed).value(), file, limits);
}

SceneParseResult loadSceneFile(const std::filesystem::path& path, const SceneLimits& limits) {
  Result<json> parsed = loadJsonFile(path, limits.json());
  if (!parsed) return {nullptr, {{path.string(), "", parsed.error()}}};
  return sceneFromJson(std::move(parsed).value(), path.string(), limits);
}

// Templates must be read before objects, since objects copy them, and validation must wait until
// the last root is in place, since a reference may point forward. Errors from both stages end up
// in one list.
SceneParseResult sceneFromJson(json root, const std::string& file, const SceneLimits& limits) {
  SceneParseResult result;
  if (!root.is_object()) {
    result.errors.push_back({file, "", "a scene file is a JSON object"});
    return result;
  }
  Parser parser(file, limits);
  auto scene = std::make_unique<SceneDesc>();
  scene->file = file;
  for (auto& [key, value] : root.items()) {
    if (key == "name") {
      if (!value.is_string()) parser.error("/name", "expected a string");
      else scene->name = value.get<std::string>();
    } else if (key != "templates" && key != "objects" && key != "$comment") {
      parser.error("/" + esc(key), "unknown property \"" + key + "\"");
    }
  }
  // Templates also join the scene as children of an inactive root, so a path such as
  // "/Templates/Door" finds one.
  auto templatesRoot = std::make_unique<ObjectDesc>();
  templatesRoot->name = "Templates";
  templatesRoot->active = false;
  templatesRoot->pointer = "/templates";
  if (auto it = root.find("templates"); it != root.end()) {
    if (!it->is_object()) parser.error("/templates", "expected an object of templates by name");
    else
      // Templates are read in file order, so one may copy another defined before it.
      for (auto& [name, value] : it->items()) {
        auto d = parser.object(value, "/templates/" + esc(name), 1, templatesRoot.get());
        if (!d) continue;
        if (d->name.empty()) d->name = name;
        parser.templates[name] = d->clone();
        templatesRoot->children.push_back(std::move(d));
      }
  }
  if (auto it = root.find("objects"); it != root.end()) {
    if (!it->is_array()) parser.error("/objects", "expected an array of objects");
    else
      for (size_t i = 0; i < it->size(); ++i)
        if (auto d = parser.object((*it)[i], "/objects/" + std::to_string(i), 0, nullptr))
          scene->roots.push_back(std::move(d));
  }
  // Added last, behind the authored roots. Moving the pointer does not move the object, so the
  // templates' `parent` pointers stay good.
  if (!templatesRoot->children.empty()) scene->roots.push_back(std::move(templatesRoot));
  scene->objectCount = parser.objectCount;
  result.errors = std::move(parser.errors);
  Validator validator(*scene);
  for (auto& r : scene->roots) validator.walk(*r, result.errors);
  if (result.errors.empty()) result.scene = std::move(scene);
  return result;
}

namespace {

// Builds the live objects in two passes: `create` for the whole tree, then `setFields`. It keeps
// pointers into the scene description, which must stay unchanged until both are done.
class Creator final : public FieldContext {
 public:
  Creator(const SceneDesc& scene, World& world) : scene_(scene), world_(world) {
    created_.reserve(scene.objectCount);
    pending_.reserve(scene.objectCount);
  }
  bool validateOnly() const override { return false; }
  // Finds the description first and then the object made from it. The type is not looked at, since
  // validation has already compared it with the target's components.
  bool resolve(const std::string& path, const TypeInfo*, Ref<Object>& out) override {
    const ObjectDesc* d = findDesc(scene_.roots, owner_, path);
    auto it = d ? created_.find(d) : created_.end();
    if (it == created_.end()) return false;
    out = Ref<Object>(static_cast<Object*>(it->second));
    return true;
  }
  // Creates the parent before its children, because each child is handed its live parent.
  void create(const ObjectDesc& d, SceneObject* parent) {
    SceneObject& o = world_.create(d.name, parent);
    created_[&d] = &o;
    o.setTag(d.tag);
    o.setLayer(d.layer);
    o.setLocalPosition(d.position);
    o.setLocalRotation(d.rotation);
    o.setLocalScale(d.scale);
    if (!d.active) o.setActive(false);
    for (auto& c : d.components) {
      auto comp = c.type->factory();
      // Set before attaching, so the component joins the object already in its authored state.
      comp->setEnabled(c.enabled);
      Component& added = o.attach(std::move(comp));
      pending_.push_back({&d, &added, &c});
    }
    for (auto& ch : d.children) create(*ch, &o);
    // Only a root is marked persistent; the flag on a child has no effect here.
    if (d.persistent && !parent) world_.markPersistent(o);
  }
  // Must follow `create` for every root, or references to objects not yet made would fail to
  // resolve. Fields the scene does not mention keep the values the factory gave them. The result
  // of `field(key)` is used without a null check, which holds because parsing rejects unknown
  // names.
  void setFields() {
    for (auto& p : pending_) {
      owner_ = p.desc;
      for (auto& [key, value] : p.comp->fields.items()) p.comp->type->field(key)->read(value, p.component, *this);
    }
  }

 private:
  struct Pending {
    const ObjectDesc* desc;
    Component* component;
    const ObjectDesc::ComponentDesc* comp;
  };
  const SceneDesc& scene_;
  World& world_;
  const ObjectDesc* owner_ = nullptr;
  std::unordered_map<const ObjectDesc*, SceneObject*> created_;
  std::vector<Pending> pending_;
};

}  // namespace

// Expects a scene that parsed without errors. Both passes run inside one batch, so the fields are
// set before `endBatch` is called.
void instantiateScene(const SceneDesc& scene, World& world) {
  world.beginBatch();
  Creator creator(scene, world);
  for (auto& r : scene.roots) creator.create(*r, nullptr);
  creator.setFields();
  world.endBatch();
}

}  // namespace pd
