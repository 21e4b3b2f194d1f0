/*
 * Holds the process-wide table of component types by name and the lookups made through it.
 * Registrations reach `add` through `Registry::define`, which fills in the returned TypeInfo;
 * scene loading later finds types and their fields by name. A second type under a taken name goes
 * to a separate list and leaves a message.
 */
#include "engine/core/Registry.h"

#include <map>
#include <nlohmann/json.hpp>

namespace pd {
namespace {
// Built on first use, so registrations that run during static initialization in other source files
// find it ready.
std::map<std::string, std::unique_ptr<TypeInfo>>& table() {
  static std::map<std::string, std::unique_ptr<TypeInfo>> t;
  return t;
}
// Types refused for a name already taken: kept alive (their class still points at them), never looked up.
std::vector<std::unique_ptr<TypeInfo>>& refused() {
  static std::vector<std::unique_ptr<TypeInfo>> r;
  return r;
}
std::vector<std::string>& problemList() {
  static std::vector<std::string> p;
  return p;
}
}  // namespace

TypeInfo& Registry::add(const std::string& name) {
  // Indexing creates an empty slot for a new name, so a non-null slot means the name is taken.
  auto& slot = table()[name];
  auto info = std::make_unique<TypeInfo>();
  info->name = name;
  if (slot) {
    problemList().push_back("two component types are registered as \"" + name +
                            "\"; rename one (scene files and messages find types by this name)");
    return *refused().emplace_back(std::move(info));
  }
  slot = std::move(info);
  return *slot;
}

const std::vector<std::string>& Registry::problems() { return problemList(); }

const TypeInfo* Registry::find(const std::string& name) {
  auto it = table().find(name);
  return it == table().end() ? nullptr : it->second.get();
}

std::vector<const TypeInfo*> Registry::all() {
  std::vector<const TypeInfo*> out;
  for (auto& [n, t] : table()) out.push_back(t.get());
  return out;
}

const FieldDesc* TypeInfo::field(const std::string& n) const {
  for (auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}
const OpDesc* TypeInfo::op(const std::string& n) const {
  for (auto& o : ops)
    if (o.name == n) return &o;
  return nullptr;
}
const StaticFieldDesc* TypeInfo::staticField(const std::string& n) const {
  for (auto& f : staticFields)
    if (f.name == n) return &f;
  return nullptr;
}

bool TypeInfo::isBaseOf(const TypeInfo& other) const {
  for (const TypeInfo* t = &other; t; t = t->parent)
    if (t == this) return true;
  return false;
}

// `source` must be of this type, since the registered copy functions cast without a check.
std::unique_ptr<Component> TypeInfo::clone(const Component& source) const {
  auto c = factory();
  for (auto& f : fields) f.copy(source, *c);
  return c;
}

std::string FieldContext::pointer() const {
  std::string p;
  // Tokens "a/b" and "0" give "/a~1b/0"; no tokens give an empty string.
  for (auto& t : tokens_) {
    p += '/';
    for (char ch : t) {
      if (ch == '~') p += "~0";
      else if (ch == '/') p += "~1";
      else p += ch;
    }
  }
  return p;
}

json FieldDesc::write(const Component& c) const {
  json out;
  writeTo(c, out);
  return out;
}

json StaticFieldDesc::write() const {
  json out;
  writeTo(out);
  return out;
}

}  // namespace pd
