#pragma once
#include "engine/core/Ref.h"

#include <string>
#include <vector>

namespace pd {

class SceneObject;
class TypeInfo;

/// One problem found while reading authored data: where (a JSON pointer) and why.
struct FieldError {
  std::string pointer;
  std::string reason;
};

/// What field readers need from whoever is reading: reference resolution and error reporting.
/// In validate-only mode nothing is written and references are only checked.
class FieldContext {
 public:
  virtual ~FieldContext() = default;
  /// True while checking a file before anything exists.
  virtual bool validateOnly() const = 0;
  /// Resolves an authored object path (absolute "/A/B" or relative "./C", "../D") to an object. When
  /// `componentType` is given the object must carry a component of that type (or derived from it).
  /// Sets `out` only when not validating. Returns false (and reports) when there is no such object.
  virtual bool resolve(const std::string& path, const TypeInfo* componentType, Ref<Object>& out) = 0;

  void error(std::string reason) { errors.push_back({pointer(), std::move(reason)}); }
  std::string pointer() const;
  void push(const std::string& token) { tokens_.push_back(token); }
  void pop() { tokens_.pop_back(); }

  std::vector<FieldError> errors;

 private:
  std::vector<std::string> tokens_;
};

/// Scoped JSON-pointer token for error messages.
struct PointerScope {
  PointerScope(FieldContext& c, const std::string& token) : ctx(c) { ctx.push(token); }
  ~PointerScope() { ctx.pop(); }
  FieldContext& ctx;
};

/// Maps handles inside a copied template to their copies; anything else maps to itself.
using RemapFn = std::function<HandleId(HandleId)>;

}  // namespace pd
