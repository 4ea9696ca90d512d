#pragma once
// SortingLayerToMeshRenderer: puts the mesh renderer on its object into the named 2D
// sorting layer when it is created, so that a mesh can draw among sprites.

#include <string>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Fields.h"

class SortingLayerToMeshRenderer : public engine::Behaviour {
public:
    static void DescribeFields(engine::FieldList<SortingLayerToMeshRenderer>& f) {
        f.Add("_layer", &SortingLayerToMeshRenderer::_layer);
    }

protected:
    void OnCreate() override;

private:
    std::string _layer;
};
