#include "engine/physics/Physics2D.h"

namespace pf {

struct Physics2D::Impl {
    Game& game;
    Vec2 gravity{0, -9.81f};
};

Physics2D::Physics2D(Game& game) : impl_(std::make_unique<Impl>(Impl{game})) {}
Physics2D::~Physics2D() = default;
void Physics2D::setGravity(Vec2 g) { impl_->gravity = g; }
Vec2 Physics2D::gravity() const { return impl_->gravity; }
void Physics2D::step(float) {}
void Physics2D::deliverNotices() {}
Collider2D* Physics2D::pick(Vec2) { return nullptr; }

} // namespace pf
