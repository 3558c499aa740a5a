db.getCollection("orders").aggregate([
    {"$match": {"status": "open"}},
    {"$sort": {"qty": -1}},
    {"$project": {"customer": 1, "_id": 0}}
])