// Replacement notices: a slot or a station line got a new front object.
#pragma once

namespace vr6200 {

class Exchange;
class Station;

class ExchangeListener {
  public:
    virtual ~ExchangeListener() = default;
    virtual void OnExchangeReplaced(Exchange* oldExchange, Exchange* newExchange) = 0;
};

// newStation may be null: the old station is going away without a successor
// (its exchange data is being reset); drop every reference to it.
class StationListener {
  public:
    virtual ~StationListener() = default;
    virtual void OnStationReplaced(Station* oldStation, Station* newStation) = 0;
};

}  // namespace vr6200
