// Small operations on scene objects, written once for every caller.
#pragma once

#include <string>

#include "engine/engine.h"

/// Helpers that act on the scene object given first. Each accepts a null object and then
/// does nothing (or returns none).
class CExtensionMethods {
 public:
  /// The object's component of type T, or none.
  template <class T>
  static T* GetComponentWithCheck(const engine::SceneObject* gameObject) {
    return gameObject != nullptr ? gameObject->GetComponent<T>() : nullptr;
  }

  /// The first active object named szName in the loaded scenes, or none. The first
  /// argument takes no part in the search.
  static engine::SceneObject* FindWithCheck(const engine::SceneObject* gameObject, const std::string& szName) {
    (void)gameObject;
    return engine::GetScenes().FindActiveByName(szName);
  }

  /// Sets the world x of the object, keeping y and z.
  static void SetX(engine::SceneObject* gameObject, float fPosX) {
    if (gameObject == nullptr) return;
    engine::Transform& rTransform = gameObject->GetTransform();
    engine::Vec3 sPos = rTransform.Position();
    sPos.x = fPosX;
    rTransform.SetPosition(sPos);
  }

  /// Sets the world y of the object, keeping x and z.
  static void SetY(engine::SceneObject* gameObject, float fPosY) {
    if (gameObject == nullptr) return;
    engine::Transform& rTransform = gameObject->GetTransform();
    engine::Vec3 sPos = rTransform.Position();
    sPos.y = fPosY;
    rTransform.SetPosition(sPos);
  }

  /// Sets the world x and y of the object, keeping z.
  static void SetXY(engine::SceneObject* gameObject, float fPosX, float fPosY) {
    if (gameObject == nullptr) return;
    engine::Transform& rTransform = gameObject->GetTransform();
    const engine::Vec3 sPos = rTransform.Position();
    rTransform.SetPosition({fPosX, fPosY, sPos.z});
  }

  /// Makes parent's transform the parent of the object's (null: the scene root), keeping
  /// the object's world pose.
  static void SetParent(engine::SceneObject* gameObject, engine::SceneObject* parent) {
    if (gameObject == nullptr) return;
    gameObject->GetTransform().SetParent(parent != nullptr ? &parent->GetTransform() : nullptr);
  }
};
