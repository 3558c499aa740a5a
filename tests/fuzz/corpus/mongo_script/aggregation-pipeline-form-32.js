db.getCollection("orders").aggregate([
    {"$match": {"status": "open"}},
    {"$project": {"customer": 1, "_id": 0}}
])