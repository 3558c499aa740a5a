var h = db.getSiblingDB('hr');
h.|