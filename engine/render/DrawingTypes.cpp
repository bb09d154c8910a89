/*
 * Fills a Registry with one entry for each drawing or UI component type, tying a string name to
 * the type, to pointers to its data members and, for some types, to methods offered as operations.
 * Each statement is one chain that ends at its semicolon, and none uses the result of another. The
 * strings are independent of the C++ names: renaming a member leaves its registered string as it
 * was, and the operation strings already differ from their methods in the case of the first
 * letter.
 */
#include "engine/render/DrawingTypes.h"

#include "engine/FieldCodecs.h"
#include "engine/Registry.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"

namespace pf {

void registerDrawingTypes(Registry& r) {
    r.add<SpriteRenderer>("SpriteRenderer")
        .field("picture", &SpriteRenderer::picture)
        .field("color", &SpriteRenderer::color)
        .field("sortingOrder", &SpriteRenderer::sortingOrder)
        .field("size", &SpriteRenderer::size)
        .field("flipX", &SpriteRenderer::flipX)
        .field("flipY", &SpriteRenderer::flipY);
    // These are all the data fields LineRenderer declares. The point count has no entry, as it is
    // just the size of positions.
    r.add<LineRenderer>("LineRenderer")
        .field("positions", &LineRenderer::positions)
        .field("startWidth", &LineRenderer::startWidth)
        .field("endWidth", &LineRenderer::endWidth)
        .field("startColor", &LineRenderer::startColor)
        .field("endColor", &LineRenderer::endColor)
        .field("sortingOrder", &LineRenderer::sortingOrder)
        .field("useWorldSpace", &LineRenderer::useWorldSpace)
        .field("roundCaps", &LineRenderer::roundCaps);
    // The width and colour names match those of LineRenderer but point at this class's own
    // members, so the two lists have to be kept up separately.
    r.add<TrailRenderer>("TrailRenderer")
        .field("time", &TrailRenderer::time)
        .field("startWidth", &TrailRenderer::startWidth)
        .field("endWidth", &TrailRenderer::endWidth)
        .field("startColor", &TrailRenderer::startColor)
        .field("endColor", &TrailRenderer::endColor)
        .field("sortingOrder", &TrailRenderer::sortingOrder)
        .field("emitting", &TrailRenderer::emitting)
        .field("minVertexDistance", &TrailRenderer::minVertexDistance)
        .op("Clear", &TrailRenderer::clear);
    // Unlike UIText below, which is drawn in its canvas's turn, this text carries a sortingOrder
    // of its own.
    r.add<TextMesh>("TextMesh")
        .field("text", &TextMesh::text)
        .field("fontSize", &TextMesh::fontSize)
        .field("color", &TextMesh::color)
        .field("sortingOrder", &TextMesh::sortingOrder)
        .field("alignment", &TextMesh::alignment)
        .field("bold", &TextMesh::bold);
    r.add<ParticleSystem>("ParticleSystem")
        .field("duration", &ParticleSystem::duration)
        .field("loop", &ParticleSystem::loop)
        .field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("startLifetime", &ParticleSystem::startLifetime)
        .field("startSpeed", &ParticleSystem::startSpeed)
        .field("startSize", &ParticleSystem::startSize)
        .field("startColor", &ParticleSystem::startColor)
        .field("gravityModifier", &ParticleSystem::gravityModifier)
        .field("rateOverTime", &ParticleSystem::rateOverTime)
        .field("burstCount", &ParticleSystem::burstCount)
        .field("shapeRadius", &ParticleSystem::shapeRadius)
        .field("shapeAngle", &ParticleSystem::shapeAngle)
        .field("sortingOrder", &ParticleSystem::sortingOrder)
        .field("picture", &ParticleSystem::picture)
        .field("maxParticles", &ParticleSystem::maxParticles)
        .field("fadeOut", &ParticleSystem::fadeOut)
        .op("Play", &ParticleSystem::play)
        .op("Stop", &ParticleSystem::stop)
        .op("Clear", &ParticleSystem::clear);

    // The only UI part here with a sortingOrder: CanvasDrawer sorts whole canvases by it, and
    // inside a canvas the hierarchy sets the order.
    r.add<Canvas>("Canvas").field("sortingOrder", &Canvas::sortingOrder);
    // The rectangle CanvasDrawer works with comes from screenRect(), which is not registered.
    r.add<RectTransform>("RectTransform")
        .field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("anchoredPosition", &RectTransform::anchoredPosition)
        .field("sizeDelta", &RectTransform::sizeDelta);
    // In CanvasDrawer color tints the picture, or fills a plain rectangle when no picture is set;
    // preserveAspect matters only with a picture.
    r.add<UIImage>("UIImage")
        .field("picture", &UIImage::picture)
        .field("color", &UIImage::color)
        .field("raycastTarget", &UIImage::raycastTarget)
        .field("preserveAspect", &UIImage::preserveAspect);
    r.add<UIText>("UIText")
        .field("text", &UIText::text)
        .field("fontSize", &UIText::fontSize)
        .field("color", &UIText::color)
        .field("alignment", &UIText::alignment)
        .field("bold", &UIText::bold);
    // onClick is a field and Click an operation, so they are two separate entries. The tint
    // CanvasDrawer multiplies into the images comes from stateTint(), which has no entry.
    r.add<UIButton>("UIButton")
        .field("interactable", &UIButton::interactable)
        .field("normalColor", &UIButton::normalColor)
        .field("pressedColor", &UIButton::pressedColor)
        .field("disabledColor", &UIButton::disabledColor)
        .field("onClick", &UIButton::onClick)
        .op("Click", &UIButton::click);
    // CanvasDrawer clips the children of any enabled ScrollRect, whatever these fields hold.
    r.add<ScrollRect>("ScrollRect")
        .field("content", &ScrollRect::content)
        .field("vertical", &ScrollRect::vertical)
        .field("horizontal", &ScrollRect::horizontal)
        .field("inertia", &ScrollRect::inertia)
        .field("decelerationRate", &ScrollRect::decelerationRate)
        .field("wheelStep", &ScrollRect::wheelStep)
        .op("StopMovement", &ScrollRect::stopMovement);
}

} // namespace pf
