/*
 * Registers the behaviours used by the tests under string names, after the physics probes, so that
 * fixtures can refer to them.
 */
#include "tests/TestBehaviours.h"

#include "engine/FieldCodecs.h"
#include "tests/physics/ContactProbe.h"

namespace pf::test {

void registerTestBehaviours(Registry& r) {
    registerPhysicsProbes(r);
    r.add<Probe>("Probe").field("label", &Probe::label).op("Ping", &Probe::Ping);
    // selfDestruct has no key, so a test has to set it on the instance in code.
    r.add<Stepper>("Stepper").field("delay", &Stepper::delay).field("steps", &Stepper::steps);
    r.add<Keeper>("Keeper");
    // Every data member of FieldBag is listed, so a newly supported field kind needs both a member
    // and a key here.
    r.add<FieldBag>("FieldBag")
        .field("number", &FieldBag::number)
        .field("count", &FieldBag::count)
        .field("flag", &FieldBag::flag)
        .field("text", &FieldBag::text)
        .field("v2", &FieldBag::v2)
        .field("v3", &FieldBag::v3)
        .field("colour", &FieldBag::colour)
        .field("target", &FieldBag::target)
        .field("probe", &FieldBag::probe)
        .field("spawn", &FieldBag::spawn)
        .field("picture", &FieldBag::picture)
        .field("sound", &FieldBag::sound)
        .field("list", &FieldBag::list);
}

} // namespace pf::test
