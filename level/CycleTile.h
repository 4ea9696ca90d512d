#pragma once
// CycleTile: one segment of the tube. Its start and end markers give its position and
// length; on creation it may place one coin at one of its coin spots; and it tells the
// score-based selector at which angles about the tube axis it may appear for a score.

#include <vector>

#include "level/ICycleTile.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Ref.h"

class CycleTile : public engine::Behaviour, public ICycleTile {
public:
    static constexpr float WORLD_SIZE = 10.0f;
    static constexpr bool VERTICAL_DIRECTION = true;

    // A rotation allowed for a range of scores: from x (inclusive) to y (exclusive); a
    // negative bound is open.
    struct ScoreAndAngle {
        float angle = 0.0f;
        engine::Vector2Int scoreRange{0, 0};
        bool WithIn(int score) const {
            return (scoreRange.x < 0 || score >= scoreRange.x) && (scoreRange.y < 0 || score < scoreRange.y);
        }
        static void DescribeFields(engine::FieldList<ScoreAndAngle>& f) {
            f.Add("angle", &ScoreAndAngle::angle);
            f.Add("scoreRange", &ScoreAndAngle::scoreRange);
        }
    };

    static void DescribeFields(engine::FieldList<CycleTile>& f) {
        f.Add("_startPoint", &CycleTile::_startPoint, engine::Required);
        f.Add("_endPoint", &CycleTile::_endPoint, engine::Required);
        f.Add("_coinTemplate", &CycleTile::_coinTemplate);
        f.Add("_coinSpawnList", &CycleTile::_coinSpawnList);
        f.Add("_probability", &CycleTile::_probability);
        f.Add("_coinProbability", &CycleTile::_coinProbability);
        f.Add("_scoreAngles", &CycleTile::_scoreAngles);
        f.Add("_id", &CycleTile::_id);
    }

    int Id() const override { return _id; }
    float Size() const override;
    engine::Vector3 Position() const override;
    void SetPosition(engine::Vector3 position) override;
    float Probability() const { return _probability; }

    engine::Vector3 StartPointLocalPosition() const;
    void SetStartPointLocalPosition(engine::Vector3 position);
    engine::Vector3 EndPointLocalPosition() const;
    void SetEndPointLocalPosition(engine::Vector3 position);

    // The angles of every entry whose range holds `score`, in list order.
    std::vector<float> GetAnglesForScore(int score) const;

protected:
    void OnCreate() override;

private:
    engine::Vector3 StartPosition() const;
    engine::Vector3 EndPosition() const;
    void PlaceCoin();

    engine::Ref<engine::Transform> _startPoint;
    engine::Ref<engine::Transform> _endPoint;
    engine::Ref<engine::SceneObject> _coinTemplate;  // cloned only
    std::vector<engine::Ref<engine::Transform>> _coinSpawnList;
    float _probability = 0.0f;
    float _coinProbability = 0.0f;
    std::vector<ScoreAndAngle> _scoreAngles;
    int _id = 0;
};
