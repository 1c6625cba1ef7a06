/*
 * Checks where a material value comes from and which material a renderer draws with. A renderer
 * starts out on the shared material; GetMaterial or an animated float gives it an own copy, which
 * it then draws with until a new shared material is set. The tests therefore compare addresses as
 * well as values, since a copy with equal values would otherwise pass for the shared one.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Texture.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class MaterialTest : public testing_support::EngineFixture {
protected:
    // Each call makes a new object but keeps the material it is given, so two calls with one
    // pointer give two renderers that share it.
    MeshRenderer* MakeBall(const std::shared_ptr<Material>& shared) {
        GameObject* go = GameObject::Create("Ball");
        go->AddComponent<MeshFilter>(Primitives::Sphere());
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(shared);
        return r;
    }
};

TEST_F(MaterialTest, UnsetPropertiesFallBackOnTheShaderThenTheTypeDefault) {
    Material m(Shader::Find("Standard"));
    EXPECT_FLOAT_EQ(m.GetFloat("_Glossiness"), 0.5f);  // the shader's default
    EXPECT_FLOAT_EQ(m.GetFloat("_Unknown"), 0.0f);
    // No colour has been set on the material at this point, and it reads as opaque white.
    EXPECT_EQ(m.Color(), glm::vec4(1.0f));
    EXPECT_EQ(m.GetTexture("_MainTex"), nullptr);
    EXPECT_TRUE(m.HasProperty("_Glossiness"));
    EXPECT_FALSE(m.HasProperty("_Unknown"));
    m.SetFloat("_Glossiness", 0.9f);
    m.SetColor(glm::vec4(1, 0, 0, 1));
    m.SetMainTexture(Texture2D::Black());
    EXPECT_FLOAT_EQ(m.GetFloat("_Glossiness"), 0.9f);
    EXPECT_EQ(m.Color(), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(m.MainTexture(), Texture2D::Black());
}

TEST_F(MaterialTest, UnknownShaderDrawsWithTheErrorShaderAndSaysSo) {
    // The capture has to exist before Create runs, because the error is logged during that call.
    LogCapture log;
    auto m = Material::Create("No/Such/Shader");
    EXPECT_EQ(m->GetShader()->Name(), "Hidden/Error");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "unknown shader \"No/Such/Shader\""));
}

TEST_F(MaterialTest, OwnMaterialIsACopyThatLeavesTheSharedOneAlone) {
    auto shared = Material::Create("Standard");
    shared->SetColor(glm::vec4(0, 0, 1, 1));
    MeshRenderer* a = MakeBall(shared);
    MeshRenderer* b = MakeBall(shared);
    EXPECT_EQ(&a->DrawMaterial(), shared.get());
    // Asking for the material is what makes the copy, so the red lands there and the shared one
    // stays blue.
    a->GetMaterial().SetColor(glm::vec4(1, 0, 0, 1));
    EXPECT_TRUE(a->HasMaterialInstance());
    EXPECT_EQ(a->DrawMaterial().Color(), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(shared->Color(), glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(&b->DrawMaterial(), shared.get());
    // A new shared material replaces the own copy, so it shows.
    auto green = Material::Create("Standard");
    green->SetColor(glm::vec4(0, 1, 0, 1));
    a->SetSharedMaterial(green);
    EXPECT_FALSE(a->HasMaterialInstance());
    EXPECT_EQ(a->DrawMaterial().Color(), glm::vec4(0, 1, 0, 1));
}

TEST_F(MaterialTest, InstantiatedRendererSharesTheMaterialButNotTheOwnCopy) {
    auto shared = Material::Create("Standard");
    MeshRenderer* original = MakeBall(shared);
    // The own copy must exist before Instantiate, or there would be none for the clone to
    // duplicate.
    original->GetMaterial().SetFloat("_GreyScaleEnabled", 1.0f);
    GameObject* copy = Instantiate(original->GetGameObject());
    auto* cloned = copy->GetComponent<MeshRenderer>();
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(cloned->SharedMaterial(), shared);
    // This is asserted before GetMaterial is called on the clone, since that call would itself
    // make a copy and hide a missing one.
    ASSERT_TRUE(cloned->HasMaterialInstance());
    EXPECT_NE(&cloned->GetMaterial(), &original->GetMaterial());
    EXPECT_FLOAT_EQ(cloned->GetMaterial().GetFloat("_GreyScaleEnabled"), 1.0f);
    // Written on the clone and read on the original, to show that the two copies share no values.
    cloned->GetMaterial().SetFloat("_GreyScaleEnabled", 0.0f);
    EXPECT_FLOAT_EQ(original->GetMaterial().GetFloat("_GreyScaleEnabled"), 1.0f);
    EXPECT_EQ(copy->GetComponent<MeshFilter>()->GetMesh(), original->GetComponent<MeshFilter>()->GetMesh());
}

TEST_F(MaterialTest, ClipsDriveMaterialFloatsOnTheOwnCopy) {
    auto shared = Material::Create("Standard");
    MeshRenderer* r = MakeBall(shared);
    // The return value tells whether the renderer took the property. A transform path is turned
    // down, while the "material." prefix is stripped and the rest names the float.
    EXPECT_FALSE(r->SetAnimatedFloat("localPosition.x", 1.0f));
    EXPECT_TRUE(r->SetAnimatedFloat("material._Dissolve", 0.25f));
    EXPECT_FLOAT_EQ(r->DrawMaterial().GetFloat("_Dissolve"), 0.25f);
    EXPECT_FALSE(shared->HasProperty("_Dissolve"));
}

}  // namespace
