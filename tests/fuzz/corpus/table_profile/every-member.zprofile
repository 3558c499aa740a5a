{"tableName": "orders", "scopes": "main", "quickMode": true, "noLockMode": false, "filterSortTextMode": true,
 "filtersScript": "[\"amount\", \">\", 10]", "sortsScript": "amount DESC\u00fc\ud83d\ude00"}
