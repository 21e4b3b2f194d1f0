/*
 * Downloads a picture, decodes it and puts it on a widget under a texture name unique to the
 * object. load() takes a ticket, waits for the request and hands the body to show(), which
 * registers the texture and makes the widget visible. hasPicture_ turns true only there, and both
 * hideIfEmpty() and the destructor depend on it.
 */
#include "game/monetization/PromoPicture.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/ImageDecoder.h"
#include "engine/net/WebClient.h"
#include "engine/render/Image.h"
#include "engine/render/TextureLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

#include <cstring>

namespace pd {

namespace {
uint64_t g_nextTexture = 1;

void setVisible(UiImage& target, SceneObject& owner, bool on) {
  // An image on the owner's own object is only disabled, since deactivating that object would take
  // the owner down with it.
  if (&target.object() != &owner) target.object().setActive(on);
  else target.setEnabled(on);
}
}  // namespace

PromoPicture::PromoPicture() : texture_("crosspromo/" + std::to_string(g_nextTexture++)) {}

PromoPicture::~PromoPicture() {
  if (hasPicture_) TextureLibrary::instance().remove(texture_);
}

UiImage* PromoPicture::imageOf(const Ref<Button>& button) {
  Button* b = button.get();
  return b ? b->object().getComponent<UiImage>() : nullptr;
}

void PromoPicture::setChildren(SceneObject& object, bool active) {
  // Walks a copy of the child list, so a change to the list during setActive() cannot invalidate
  // the loop.
  for (SceneObject* child : std::vector<SceneObject*>(object.children())) child->setActive(active);
}

void PromoPicture::hideIfEmpty(UiImage* target, SceneObject& owner) const {
  if (target && !hasPicture_) setVisible(*target, owner, false);
}

Routine PromoPicture::load(std::string url, Ref<UiImage> target, Ref<SceneObject> owner) {
  const uint64_t ticket = ++ticket_;
  pending_.reset();  // the earlier picture's download, if still running, is dropped here
  if (url.empty()) {
    log::info("cross-promotion: no picture address");
    co_return;
  }
  pending_ = WebClient::of(Engine::current()).get(url, WebClient::limits(WebLimits::kImageBytes));
  // Holding only a weak reference across the wait lets pending_.reset() drop the request; a strong
  // one here would keep it alive.
  std::weak_ptr<WebRequest> request = pending_;
  co_await waitFor(request);
  auto done = request.lock();
  // With two calls in a row the first holds ticket 1 while ticket_ is 2, so it ends without
  // touching the widget or the newer pending_.
  if (!done || ticket != ticket_) co_return;  // a newer picture was asked for meanwhile
  pending_.reset();
  UiImage* image = target.get();
  SceneObject* holder = owner.get();
  if (!image || !holder) co_return;
  if (!done->response().ok) {
    log::info("cross-promotion: picture {} not shown: {}", url, done->response().error);
    co_return;
  }
  show(*image, *holder, done->takeBody(), url);
}

void PromoPicture::show(UiImage& target, SceneObject& owner, std::string&& body, const std::string& url) {
  DecodedImage decoded =
      ImageDecoder::decode({reinterpret_cast<const uint8_t*>(body.data()), body.size()});
  if (!decoded.ok()) {
    log::info("cross-promotion: picture {} not shown: {}", url, decoded.error);
    return;
  }
  // The whole picture becomes the widget's texture; the widget's rectangle sets its size on screen.
  auto texture = std::make_shared<Image>(decoded.width, decoded.height, 4);
  std::memcpy(texture->editPixels().data(), decoded.rgba.data(), decoded.rgba.size());
  TextureLibrary::instance().add(texture_, std::move(texture));
  hasPicture_ = true;
  target.setSprite(texture_);
  setVisible(target, owner, true);
}

}  // namespace pd
